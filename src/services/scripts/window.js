(function () {
  const internals = window.__CASEMENT_INTERNALS__;
  // Elements marked as drag regions move the window, and a double click maximises or
  // restores it, as a title bar would.
  document.addEventListener("mousedown", (event) => {
    const region = event.target instanceof Element && event.target.closest("[data-casement-drag-region]");
    if (!region || event.button !== 0) {
      return;
    }
    const command = event.detail === 2 ? "plugin:window|internal_toggle_maximize" : "plugin:window|start_dragging";
    internals.invoke(command).catch(() => {});
  });
})();
