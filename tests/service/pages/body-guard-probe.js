// Shared by the test pages that check where the host's bridge-body guard runs: whether a
// document's fetch, XMLHttpRequest and sendBeacon are the engine's own, and what a bridge
// call with a Blob body gets through fetch and through XMLHttpRequest, with the document's
// own key. `win` is the document's window; frames run it from its source, so it uses
// nothing from outside.
async function bodyGuardProbe(win, bridge, command, timeoutMs) {
  const toText = win.Function.prototype.toString;
  const isNative = (f) => typeof f === "function" && /\[native code\]\s*\}\s*$/.test(toText.call(f));
  const functions = {
    fetch: isNative(win.fetch),
    "XMLHttpRequest.prototype.open": isNative(win.XMLHttpRequest.prototype.open),
    "XMLHttpRequest.prototype.send": isNative(win.XMLHttpRequest.prototype.send),
    "navigator.sendBeacon": isNative(win.navigator.sendBeacon),
  };
  const internals = win.__CASEMENT_INTERNALS__;
  const headers = {
    "Casement-Invoke-Key": internals ? internals.invokeKey : "",
    "Casement-Callback": "1",
    "Casement-Error": "2",
  };
  const url = `${bridge}/${encodeURIComponent(command)}`;
  const blob = () => new win.Blob(["{}"], { type: "application/json" });
  // A call that has not settled after `timeoutMs` counts as "no answer".
  const settle = (outcome) => new Promise((resolve) => {
    const timer = setTimeout(() => resolve("no answer"), timeoutMs);
    outcome.then((value) => { clearTimeout(timer); resolve(value); });
  });
  const viaFetch = settle(Promise.resolve()
    .then(() => win.fetch(url, { method: "POST", headers, body: blob() }))
    .then(async (response) => ({ status: response.status, body: await response.text() }),
          (error) => ({ failed: error.name })));
  const viaXhr = settle(new Promise((resolve) => {
    const request = new win.XMLHttpRequest();
    request.open("POST", url);
    for (const [name, value] of Object.entries(headers)) {
      request.setRequestHeader(name, value);
    }
    request.onload = () => resolve({ status: request.status, body: request.responseText });
    request.onerror = () => resolve({ failed: "network error" });
    try {
      request.send(blob());
    } catch (error) {
      resolve({ failed: error.name });
    }
  }));
  return { origin: win.origin, functions, fetch: await viaFetch, xhr: await viaXhr };
}

// The probe in a new frame of this document, of one kind: "srcdoc" and "about:blank"
// inherit this document's origin, "blob" is a blob: document made by it, "sandboxed" a
// srcdoc frame with an opaque origin of its own. The about:blank frame's first, empty
// document is probed from here; the others run the probe themselves and post its result.
function probeInFrame(kind, bridge, command, timeoutMs) {
  const frame = document.createElement("iframe");
  frame.title = kind;
  if (kind === "about:blank") {
    document.body.append(frame);
    return bodyGuardProbe(frame.contentWindow, bridge, command, timeoutMs);
  }
  const source = `<!doctype html><meta charset="utf-8"><script>
    (${bodyGuardProbe})(self, ${JSON.stringify(bridge)}, ${JSON.stringify(command)}, ${timeoutMs})
      .then((probe) => parent.postMessage({ probe, kind: ${JSON.stringify(kind)} }, "*"));
  <\/script>`;
  const answer = new Promise((resolve) => {
    window.addEventListener("message", (event) => {
      if (event.source === frame.contentWindow && event.data && event.data.kind === kind) {
        resolve(event.data.probe);
      }
    });
  });
  if (kind === "blob") {
    frame.src = URL.createObjectURL(new Blob([source], { type: "text/html" }));
  } else {
    if (kind === "sandboxed") {
      frame.sandbox = "allow-scripts";
    }
    frame.srcdoc = source;
  }
  document.body.append(frame);
  return new Promise((resolve) => {
    setTimeout(() => resolve("the frame never reported"), 4 * timeoutMs);
    answer.then(resolve);
  });
}
