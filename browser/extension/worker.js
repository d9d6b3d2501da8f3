// The extension's service worker: one native connection to zanpay-native per
// tab, opened at the tab's first MInterface call. A connection is one payment
// session, so a tab's calls go only to its own connection and its answers only
// back to that tab. When the tab's document goes (the tab is closed, or it
// navigates, which ends the content script's port) the connection is closed,
// and the native host then releases the payment.
'use strict';

const HOST = 'zanvel.native';

// tab id -> { page: the content script's port, host: the native port or null }
const sessions = new Map();

function close(tabId) {
  const session = sessions.get(tabId);
  if (!session) return;
  sessions.delete(tabId);
  if (session.host) session.host.disconnect();
  session.page.disconnect();
}

// Why the native port ended, as a code the page can act on.
function failureCode(text) {
  return /not found|forbidden/i.test(text) ? 'host-missing' : 'host-closed';
}

function openHost(tabId, session) {
  const host = chrome.runtime.connectNative(HOST);
  host.onMessage.addListener((message) => {
    if (sessions.get(tabId) !== session || !message || !Number.isInteger(message.id)) return;
    session.waiting.delete(message.id);
    if (typeof message.reply === 'string')
      session.page.postMessage({ id: message.id, reply: message.reply });
    else
      session.page.postMessage({ id: message.id, error: String(message.error), code: 'refused' });
  });
  host.onDisconnect.addListener(() => {
    const why = (chrome.runtime.lastError && chrome.runtime.lastError.message) || 'the payment host has exited';
    if (sessions.get(tabId) !== session || session.host !== host) return;
    session.host = null;
    const code = failureCode(why);
    for (const id of session.waiting)
      session.page.postMessage({ id, error: why, code });
    session.waiting.clear();
  });
  return host;
}

chrome.runtime.onConnect.addListener((page) => {
  const tab = page.sender && page.sender.tab;
  if (page.name !== 'zanvel' || !tab || page.sender.frameId !== 0) {
    page.disconnect();
    return;
  }
  const tabId = tab.id;
  close(tabId); // a document that came before in this tab
  const session = { page, host: null, waiting: new Set() };
  sessions.set(tabId, session);

  page.onMessage.addListener((message) => {
    if (sessions.get(tabId) !== session || !message || !Number.isInteger(message.id) ||
        !Array.isArray(message.call)) return;
    if (!session.host) session.host = openHost(tabId, session);
    session.waiting.add(message.id);
    session.host.postMessage({ id: message.id, call: message.call });
  });
  page.onDisconnect.addListener(() => {
    if (sessions.get(tabId) === session) close(tabId);
  });
});

chrome.tabs.onRemoved.addListener((tabId) => close(tabId));
