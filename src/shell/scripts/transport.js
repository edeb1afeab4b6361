(function () {
  const internals = window.__CASEMENT_INTERNALS__;
  const bridgeOrigin = __TEMPLATE_bridge_origin__;
  const invokeKey = __TEMPLATE_invoke_key__;

  function requestBody(payload) {
    if (payload instanceof ArrayBuffer || ArrayBuffer.isView(payload)) {
      return { contentType: "application/octet-stream", body: payload };
    }
    return { contentType: "application/json", body: JSON.stringify(payload === undefined ? {} : payload) };
  }

  function deliver(id, value) {
    const callback = window[`_${id}`];
    if (typeof callback === "function") {
      callback(value);
    }
  }

  function sendOverChannel(message) {
    internals.postMessage({
      cmd: message.cmd,
      callback: message.callback,
      error: message.error,
      payload: message.payload === undefined ? {} : message.payload,
      options: {
        headers: (message.options && message.options.headers) || {},
        customProtocolIpcBlocked: true,
      },
      __CASEMENT_INVOKE_KEY__: invokeKey,
    });
  }

  // Calls go to the bridge scheme; a call whose request fails (no answer from the
  // scheme at all) is sent again over the message channel.
  function ipc(message) {
    const { contentType, body } = requestBody(message.payload);
    const headers = Object.assign({}, message.options && message.options.headers, {
      "Content-Type": contentType,
      "Casement-Callback": String(message.callback),
      "Casement-Error": String(message.error),
      "Casement-Invoke-Key": invokeKey,
    });
    fetch(`${bridgeOrigin}/${encodeURIComponent(message.cmd)}`, { method: "POST", body, headers }).then(
      (response) => {
        const id = response.headers.get("Casement-Response") === "ok" ? message.callback : message.error;
        const type = (response.headers.get("Content-Type") || "").split(";")[0].trim();
        const read =
          type === "application/json" ? response.json() : type === "text/plain" ? response.text() : response.arrayBuffer();
        return read.then((value) => deliver(id, value));
      },
      () => sendOverChannel(message),
    );
  }

  Object.defineProperty(internals, "ipc", { value: ipc });
})();
