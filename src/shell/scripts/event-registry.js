(function () {
  const internals = window.__CASEMENT_INTERNALS__;
  // event name -> Map(listener id -> callback id); the host delivers an event by calling
  // the listener's callback with { event, id, payload }.
  const listeners = new Map();

  function register(event, eventId, handlerId) {
    if (!listeners.has(event)) {
      listeners.set(event, new Map());
    }
    listeners.get(event).set(eventId, handlerId);
  }

  function unregister(event, eventId) {
    const forEvent = listeners.get(event);
    if (!forEvent || !forEvent.has(eventId)) {
      return;
    }
    Reflect.deleteProperty(window, `_${forEvent.get(eventId)}`);
    forEvent.delete(eventId);
  }

  function dispatch(event, eventId, payload) {
    const forEvent = listeners.get(event);
    const handlerId = forEvent && forEvent.get(eventId);
    const handler = handlerId !== undefined && window[`_${handlerId}`];
    if (typeof handler === "function") {
      handler({ event, id: eventId, payload });
    }
  }

  Object.defineProperty(internals, "events", { value: Object.freeze({ register, unregister, dispatch }) });
})();
