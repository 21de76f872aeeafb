// The few calls the game makes into the page (see web/shell.js).
mergeInto(LibraryManager.library, {
  bankshot_open_url: function (url) {
    window.open(UTF8ToString(url), "_blank", "noopener");
  },
});
