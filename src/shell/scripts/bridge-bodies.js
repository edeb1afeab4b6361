(function () {
  // WebKit cannot hand the host a request body that holds a Blob (a Blob, a File, FormData
  // with a file) or a stream: it ends the program instead. The host reads a body only for a
  // call it runs, and it runs calls only from its own origins, so only documents of those
  // origins are guarded; every other document keeps the engine's own fetch, XMLHttpRequest
  // and sendBeacon, and such a call from it gets the host's refusal.
  //
  // The origin is the engine's, read before any script of the document runs: a document
  // inherits it in about:blank and srcdoc frames and blob: documents, and it is what the
  // engine sends as the call's Origin. An opaque origin ("null") cannot say whose document
  // it is, so it is guarded too.
  const hostOrigins = [__TEMPLATE_local_origin__, __TEMPLATE_bridge_origin__];
  const documentOrigin = self.origin;
  if (typeof documentOrigin === "string" && documentOrigin !== "null" &&
      !hostOrigins.includes(documentOrigin)) {
    return;
  }

  // A page's own fetch, XMLHttpRequest or beacon to the bridge scheme with such a body
  // fails here, with a clear error, instead of reaching the host; a Request object is sent
  // on as the bytes of its body.
  const bridgeProtocol = new URL(__TEMPLATE_bridge_origin__).protocol;
  const refusal = "a bridge call's body must be text, JSON or bytes, not a Blob, File, FormData or stream";

  function isBridge(address) {
    let url;
    try {
      url = new URL(String(address), location.href);
    } catch (_error) {
      return false;
    }
    // The engine hands every address of the bridge's own scheme to the host.
    return url.protocol === bridgeProtocol;
  }

  function heldElsewhere(body) {
    return body instanceof Blob || body instanceof FormData ||
      (typeof ReadableStream === "function" && body instanceof ReadableStream);
  }

  const originalFetch = window.fetch;
  window.fetch = function fetch(input, init) {
    const address = input instanceof Request ? input.url : input;
    if (!isBridge(address)) {
      return originalFetch.apply(this, arguments);
    }
    if (init && heldElsewhere(init.body)) {
      return Promise.reject(new TypeError(refusal));
    }
    if (input instanceof Request && input.body !== null && !(init && "body" in init)) {
      const request = new Request(input, init);
      return request.arrayBuffer().then((bytes) =>
        originalFetch.call(this, request.url, {
          method: request.method,
          headers: request.headers,
          body: bytes,
          signal: request.signal,
        }));
    }
    return originalFetch.apply(this, arguments);
  };

  const requestAddresses = new WeakMap();
  const originalOpen = XMLHttpRequest.prototype.open;
  const originalSend = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.open = function open(method, address) {
    requestAddresses.set(this, address);
    return originalOpen.apply(this, arguments);
  };
  XMLHttpRequest.prototype.send = function send(body) {
    if (isBridge(requestAddresses.get(this)) && heldElsewhere(body)) {
      throw new TypeError(refusal);
    }
    return originalSend.apply(this, arguments);
  };

  if (navigator.sendBeacon) {
    const originalBeacon = navigator.sendBeacon;
    navigator.sendBeacon = function sendBeacon(address, body) {
      if (isBridge(address) && heldElsewhere(body)) {
        return false;
      }
      return originalBeacon.apply(this, arguments);
    };
  }
})();
