// Runs before the game starts: its arguments from the page's address, the player's data
// kept in the browser's IndexedDB, input files for tests, and the ways the page learns of
// the game's progress, log and end. The link's optimiser renames what it sees spelled as a
// property (a.b), so what the page shares is spelled as a key (a["b"]).
(function () {
  var query = new URLSearchParams(window.location.search);
  var page = window["ludoPage"] || {};

  // ?arg=--seed&arg=11 ... passes arguments; with none, the game opens as the desktop's
  // does: the splash, then the main menu.
  Module["arguments"] = query.getAll("arg");

  // The data folder SDL gives on the web lives under /libsdl; it is kept in IndexedDB.
  var dataRoot = "/libsdl";
  var syncing = false;
  var again = false;
  page["pendingSyncs"] = 0;
  Module["persistData"] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    page["pendingSyncs"]++;
    FS.syncfs(false, function (error) {
      syncing = false;
      page["pendingSyncs"]--;
      if (error) {
        console.error("Cannot keep the game's data in the browser: " + error);
      }
      if (again) {
        again = false;
        Module["persistData"]();
      }
    });
  };

  // ?input=NAME fetches NAME beside the page into /input/ (scripts of tests).
  var inputs = query.getAll("input").map(function (name) {
    return {
      name: name,
      bytes: fetch(name).then(function (response) {
        if (!response.ok) {
          throw new Error(response.status + " " + response.statusText);
        }
        return response.arrayBuffer();
      })
    };
  });

  // As soon as the script has set up its file system, before the program has arrived: the
  // browser's database opens meanwhile (tens of milliseconds). Files can be written only
  // once the program's memory exists, before main.
  Module["preInit"] = [].concat(Module["preInit"] || [], function () {
    IDBFS.getDB(dataRoot, function () {
      mark("data-opened");
    });
  });
  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency("ludo-data");
    FS.syncfs(true, function (error) {
      mark("data-read");
      if (error) {
        console.error("Cannot read the game's data kept in the browser: " + error);
      }
      removeRunDependency("ludo-data");
    });
    if (inputs.length) {
      FS.mkdir("/input");
    }
    inputs.forEach(function (input) {
      var id = "ludo-input-" + input.name;
      addRunDependency(id);
      input.bytes.then(function (bytes) {
        FS.writeFile("/input/" + input.name.split("/").pop(), new Uint8Array(bytes));
        removeRunDependency(id);
      }).catch(function (error) {
        console.error("Cannot fetch " + input.name + ": " + error);
        removeRunDependency(id);
      });
    });
  });

  Module["onLogLine"] = function (level, text) {
    if (page["onLogLine"]) {
      page["onLogLine"](level, text);
    }
  };
  // The program's standard output and error (usage, bad input) go to the console too.
  Module["print"] = function (text) {
    console.log(text);
    if (page["onLogLine"]) {
      page["onLogLine"]("out", text);
    }
  };
  Module["printErr"] = function (text) {
    console.error(text);
    if (page["onLogLine"]) {
      page["onLogLine"]("err", text);
    }
  };
  // Marks in the page's timeline: the data kept in the browser read, and main's start.
  var mark = window["ludoMark"] || function () {};
  Module["onRuntimeInitialized"] = function () {
    mark("main");
  };
  Module["onExit"] = function (status) {
    if (page["onExit"]) {
      page["onExit"](status);
    }
  };
  Module["canvas"] = document.getElementById("canvas");
})();
