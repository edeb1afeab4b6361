Object.defineProperty(window.__CASEMENT_INTERNALS__.plugins, "event", {
  value: Object.freeze({
    // Removing a listener on the host also frees its page callback.
    unregisterListener: (event, eventId) =>
      window.__CASEMENT_INTERNALS__.invoke("plugin:event|unlisten", { event, eventId }),
  }),
});
