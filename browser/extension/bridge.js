// The extension's content script: carries the page's MInterface calls
// (page.js) to the service worker over one port for this document and
// carries the answers back. Only the page's own window may call: a message
// from a frame inside the page is ignored, so a foreign frame cannot drive
// the page's payment.
(() => {
  'use strict';
  const REQUEST = 'zanvel:call';
  const ANSWER = 'zanvel:answer';

  let port = null;
  const pending = new Set(); // ids sent and not answered yet

  function answer(message) {
    pending.delete(message.id);
    window.postMessage({ type: ANSWER, ...message }, '*');
  }

  function connect() {
    port = chrome.runtime.connect({ name: 'zanvel' });
    port.onMessage.addListener((message) => {
      if (message && Number.isInteger(message.id) && pending.has(message.id)) answer(message);
    });
    port.onDisconnect.addListener(() => {
      port = null;
      for (const id of [...pending])
        answer({ id, error: 'the payment host has closed', code: 'host-closed' });
    });
  }

  function isCall(data) {
    return data && data.type === REQUEST && Number.isInteger(data.id) && Array.isArray(data.call) &&
           data.call.length === 3 && Number.isInteger(data.call[0]) &&
           typeof data.call[1] === 'string' && typeof data.call[2] === 'string';
  }

  window.addEventListener('message', (event) => {
    if (event.source !== window || !isCall(event.data) || pending.has(event.data.id)) return;
    const { id, call } = event.data;
    pending.add(id);
    try {
      if (!port) connect();
      port.postMessage({ id, call });
    } catch (e) {
      // The extension was reloaded or removed under this page.
      port = null;
      answer({ id, error: 'the payment extension is not available: ' + e.message, code: 'host-closed' });
    }
  });
})();
