// The message channel: pages hand texts to the host through a frozen `ipc` object.
Object.defineProperty(window, "ipc", {
  value: Object.freeze({
    postMessage: (message) => __TEMPLATE_post_message__(message),
  }),
});
