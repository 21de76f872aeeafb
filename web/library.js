// The few calls the game makes into the page; the page's side is web/shell.js.
mergeInto(LibraryManager.library, {
  bankshot_open_url: function (url) {
    window.open(UTF8ToString(url), "_blank", "noopener");
  },
  // A store file was written whole: the page copies the data folder to
  // IndexedDB, one transaction at a time.
  bankshot_flush_saves: function () {
    if (Module.bankshotFlushSaves) Module.bankshotFlushSaves();
  },
});
