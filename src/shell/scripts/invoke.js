(function () {
  const internals = window.__CASEMENT_INTERNALS__;

  // Message-channel texts are JSON; binary payloads travel as arrays of byte values.
  function encodeMessage(message) {
    return JSON.stringify(message, (_key, value) => {
      if (value instanceof ArrayBuffer) {
        return Array.from(new Uint8Array(value));
      }
      if (ArrayBuffer.isView(value)) {
        return Array.from(new Uint8Array(value.buffer, value.byteOffset, value.byteLength));
      }
      return value;
    });
  }

  Object.defineProperty(internals, "postMessage", {
    value: (message) => window.ipc.postMessage(encodeMessage(message)),
  });
  Object.defineProperty(internals, "osName", { value: __TEMPLATE_os_name__ });
  Object.defineProperty(internals, "fetchChannelDataCommand", {
    value: __TEMPLATE_fetch_channel_data_command__,
  });
  Object.defineProperty(internals, "invokeKey", { value: __TEMPLATE_invoke_key__ });
})();
