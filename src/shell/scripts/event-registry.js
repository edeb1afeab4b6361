(function () {
  const internals = window.__CASEMENT_INTERNALS__;

  // The host delivers an event by naming the listener's page callback, the one the page
  // registered with transformCallback when it called "plugin:event|listen".
  function dispatch(handlerId, message) {
    const handler = window[`_${handlerId}`];
    if (typeof handler === "function") {
      handler(message);
    }
  }

  // The host frees a removed listener's callback, so nothing of it stays on the page.
  function release(handlerId) {
    Reflect.deleteProperty(window, `_${handlerId}`);
  }

  Object.defineProperty(internals, "events", { value: Object.freeze({ dispatch, release }) });
})();
