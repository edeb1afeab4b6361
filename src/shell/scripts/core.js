(function () {
  const internals = window.__CASEMENT_INTERNALS__;
  const osName = __TEMPLATE_os_name__;
  const protocol = __TEMPLATE_protocol__;
  const schemePerName = __TEMPLATE_scheme_per_name__;

  // A random id that no pending callback holds: two calls sharing an id would take each
  // other's answers, and one of them would never settle.
  function uid() {
    for (;;) {
      const id = window.crypto.getRandomValues(new Uint32Array(1))[0];
      if (!Object.prototype.hasOwnProperty.call(window, `_${id}`)) {
        return id;
      }
    }
  }

  // Registers `callback` as window["_<id>"] and returns the id the host answers to.
  function transformCallback(callback, once) {
    const id = uid();
    const property = `_${id}`;
    Object.defineProperty(window, property, {
      value: (result) => {
        if (once) {
          Reflect.deleteProperty(window, property);
        }
        return callback && callback(result);
      },
      writable: false,
      configurable: true,
    });
    return id;
  }

  function invoke(cmd, args = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = transformCallback((result) => {
        resolve(result);
        Reflect.deleteProperty(window, `_${error}`);
      }, true);
      const error = transformCallback((reason) => {
        reject(reason);
        Reflect.deleteProperty(window, `_${callback}`);
      }, true);
      internals.ipc({ cmd, callback, error, payload: args, options });
    });
  }

  function convertFileSrc(filePath, protocolName = "asset") {
    const path = encodeURIComponent(filePath);
    return schemePerName ? `${protocolName}://localhost/${path}` : `${protocol}://${protocolName}.localhost/${path}`;
  }

  Object.defineProperty(internals, "transformCallback", { value: transformCallback });
  Object.defineProperty(internals, "invoke", { value: invoke });
  Object.defineProperty(internals, "convertFileSrc", { value: convertFileSrc });
  Object.defineProperty(internals, "platform", { value: osName });
})();
