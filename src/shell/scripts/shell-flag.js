Object.defineProperty(window, "isCasement", { value: true });
if (!window.__CASEMENT_INTERNALS__) {
  Object.defineProperty(window, "__CASEMENT_INTERNALS__", { value: { plugins: {} } });
}
