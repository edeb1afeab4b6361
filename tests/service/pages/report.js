// Shared by the test pages: results go to the service, which keeps them for the test that
// drives the page. Every report names its page and says where it ran.
function report(data) {
  const body = JSON.stringify(Object.assign({
    page: document.documentElement.dataset.page,
    href: location.href,
    origin: location.origin,
    hasInternals: typeof window.__CASEMENT_INTERNALS__ === "object" && window.__CASEMENT_INTERNALS__ !== null,
  }, data));
  return fetch("/report", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body,
    keepalive: true,
  }).then(() => undefined, () => undefined);
}

// Settles with `promise`'s outcome, or with `late` if it has not settled within `ms`.
function settleWithin(promise, ms, late) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(late), ms);
    promise.then((value) => { clearTimeout(timer); resolve(value); });
  });
}
