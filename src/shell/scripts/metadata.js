Object.defineProperty(window.__CASEMENT_INTERNALS__, "metadata", {
  value: Object.freeze({
    currentWindow: Object.freeze({ label: __TEMPLATE_window_label__ }),
    currentWebview: Object.freeze({
      windowLabel: __TEMPLATE_window_label__,
      label: __TEMPLATE_webview_label__,
    }),
  }),
});
