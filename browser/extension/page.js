// Runs in the page's own world: gives the page window.zanvel.MInterface.
// Each call is posted to this window for the extension's bridge (bridge.js),
// which alone may talk to the extension; its answer comes back the same way,
// matched by a number this script gives the call.
(() => {
  'use strict';
  if (window.zanvel) return;

  const REQUEST = 'zanvel:call';
  const ANSWER = 'zanvel:answer';
  const INT_MIN = -2147483648;
  const INT_MAX = 2147483647;

  let lastId = 0;
  const waiting = new Map(); // id -> { resolve, reject }

  // An answer of the bridge: a reply, or a failure with a code the page can
  // act on ('host-missing' when the native host is not installed, 'host-closed'
  // when it ended, 'refused' when it refused the call).
  window.addEventListener('message', (event) => {
    const data = event.data;
    if (event.source !== window || !data || data.type !== ANSWER) return;
    const call = waiting.get(data.id);
    if (!call) return;
    waiting.delete(data.id);
    if (typeof data.reply === 'string') {
      call.resolve(data.reply);
    } else {
      const error = new Error(String(data.error || 'the payment host did not answer'));
      error.name = 'ZanvelError';
      error.code = String(data.code || 'host-closed');
      call.reject(error);
    }
  });

  function MInterface(command, text1 = '', text2 = '') {
    if (!Number.isInteger(command) || command < INT_MIN || command > INT_MAX)
      return Promise.reject(new TypeError('MInterface: the command must be an integer'));
    const id = ++lastId;
    return new Promise((resolve, reject) => {
      waiting.set(id, { resolve, reject });
      window.postMessage({ type: REQUEST, id, call: [command, String(text1), String(text2)] }, '*');
    });
  }

  Object.defineProperty(window, 'zanvel', {
    value: Object.freeze({ MInterface }),
    enumerable: true,
  });
})();
