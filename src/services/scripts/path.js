Object.defineProperty(window.__CASEMENT_INTERNALS__.plugins, "path", {
  value: Object.freeze({ sep: __TEMPLATE_separator__, delimiter: __TEMPLATE_delimiter__ }),
});
