// Opens outside links with the system: a primary-button click, without Meta
// or Alt and not already handled by the page, on an http(s), mailto or tel
// link that targets "_blank" or is clicked with Ctrl or Shift.
// The shell injects it at document start, apart from the page's bundle, so it
// cannot import the page's bridge: it speaks the bridge's two channels itself,
// by the names of src/shell/handshake.hpp (handshake_test checks them).
(function () {
  'use strict';
  function openUrl(url) {
    var message = JSON.stringify({ cmd: 'plugin:opener|open_url', args: { url: url } });
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (handlers && handlers.ipc) {
      handlers.ipc.postMessage(message);
      return;
    }
    var meta = document.querySelector('meta[name="quillamo-token"]');
    var token = meta ? meta.getAttribute('content') : '';
    fetch(
      'http://ipc.localhost/' +
        encodeURIComponent('plugin:opener|open_url') +
        '?token=' +
        encodeURIComponent(token),
      { method: 'POST', body: JSON.stringify({ url: url }) },
    );
  }
  document.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var link = event.target instanceof Element ? event.target.closest('a') : null;
    if (!link || !link.href) return;
    var url = link.href;
    if (!/^(https?:|mailto:|tel:)/.test(url)) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    event.preventDefault();
    openUrl(url);
  });
})();
