Object.defineProperty(window.__CASEMENT_INTERNALS__.plugins, "event", {
  value: Object.freeze({
    unregisterListener: (event, eventId) => window.__CASEMENT_INTERNALS__.events.unregister(event, eventId),
  }),
});
