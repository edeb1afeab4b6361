(function () {
  function deepFreeze(object) {
    for (const value of Object.values(object)) {
      if (value && typeof value === "object") {
        deepFreeze(value);
      }
    }
    return Object.freeze(object);
  }
  const pattern = deepFreeze(__TEMPLATE_pattern__);
  Object.defineProperty(window, "__CASEMENT_PATTERN__", { value: pattern });
  Object.defineProperty(window.__CASEMENT_INTERNALS__, "__CASEMENT_PATTERN__", { value: pattern });
})();
