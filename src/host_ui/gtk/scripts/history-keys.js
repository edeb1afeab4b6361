// Alt+Left and Alt+Right go through the history only when the page leaves them alone, as in a
// browser: not in a text field or an editable element, and not when a handler of the page
// took the key. Runs in a script world of its own, which the page neither sees nor reaches.
// (The engine gives pages no event for the mouse's back and forward buttons, so those are
// the host's alone.)
(() => {
  const notText = new Set(["button", "checkbox", "color", "file", "hidden", "image", "radio",
                           "range", "reset", "submit"]);
  const editable = (node) =>
    node instanceof Element &&
    (node.isContentEditable || node.localName === "textarea" || node.localName === "select" ||
     (node.localName === "input" && !notText.has(node.type)));
  const post = (direction) => window.webkit.messageHandlers.casementHistory.postMessage(direction);
  // Whether the page took it shows once every handler has run.
  const unlessTaken = (event, direction) => {
    if (!event.isTrusted || editable(event.composedPath()[0])) {
      return;
    }
    setTimeout(() => {
      if (!event.defaultPrevented) {
        post(direction);
      }
    }, 0);
  };
  addEventListener("keydown", (event) => {
    if (!event.altKey || event.ctrlKey || event.shiftKey || event.metaKey) {
      return;
    }
    if (event.key === "ArrowLeft") {
      unlessTaken(event, "back");
    } else if (event.key === "ArrowRight") {
      unlessTaken(event, "forward");
    }
  }, true);
})();
