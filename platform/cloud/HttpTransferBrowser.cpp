#include "platform/cloud/HttpTransfer.h"

// The browser build's transfer, through the page's own XMLHttpRequest. The clients' work runs
// on the page's one thread there and expects its answer on return, so the request is a
// synchronous one: the page waits for it. A window's synchronous request cannot set its own
// timeout (the browser's applies) nor refuse a redirect; the server must send the
// cross-origin headers a page needs. Bodies travel as bytes both ways.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/engine/MainThreadQueue.h"

namespace {

// Sends the request and keeps the answer in the page; the answer's length, or -1 when the
// request failed (the reason kept instead). `*status` gets the status code.
EM_JS(int, LudoHttpSend,
      (const char* method, const char* url, const char* headers, const char* body, int bodyLength,
       const char* user, const char* password, int* status),
      {
          var kept = Module["ludoHttp"] = {body : "", error : ""};
          var xhr = new XMLHttpRequest();
          try {
              xhr.open(UTF8ToString(method), UTF8ToString(url), false);
              // Each byte of the answer as one character, undecoded.
              xhr.overrideMimeType("text/plain; charset=x-user-defined");
              UTF8ToString(headers).split("\n").forEach(function(line) {
                  var colon = line.indexOf(":");
                  if (colon > 0) {
                      xhr.setRequestHeader(line.slice(0, colon).trim(),
                                           line.slice(colon + 1).trim());
                  }
              });
              var login = UTF8ToString(user) + ":" + UTF8ToString(password);
              if (login != ":") {
                  xhr.setRequestHeader("Authorization",
                                       "Basic " + btoa(unescape(encodeURIComponent(login))));
              }
              xhr.send(bodyLength > 0 ? HEAPU8.slice(body, body + bodyLength) : null);
          } catch (e) {
              // Its name only: the browser's message repeats the address.
              kept.error = "the browser's request failed: " + (e && e.name ? e.name : "error");
              return -1;
          }
          if (xhr.status == 0) {
              kept.error = "no answer (network error or refused by the browser)";
              return -1;
          }
          HEAP32[status >> 2] = xhr.status;
          kept.body = xhr.responseText || "";
          return kept.body.length;
      });

// Copies the kept answer's bytes to `out` (none when null) and forgets it.
EM_JS(void, LudoHttpTakeBody, (char* out), {
    var text = Module["ludoHttp"].body;
    for (var i = 0; out && i < text.length; i++) {
        HEAPU8[out + i] = text.charCodeAt(i) & 0xff;
    }
    Module["ludoHttp"] = null;
});

// The kept reason of a failed request's length in bytes, then its text.
EM_JS(int, LudoHttpErrorLength, (), { return lengthBytesUTF8(Module["ludoHttp"].error); });
EM_JS(void, LudoHttpTakeError, (char* out, int size), {
    stringToUTF8(Module["ludoHttp"].error, out, size);
    Module["ludoHttp"] = null;
});

}  // namespace

void HttpTransfer::Initialise() {}

HttpResponse HttpTransfer::Perform(const HttpRequest& request, const CloudConfig& config,
                                   const std::atomic<bool>& cancel) {
    HttpResponse response;
    if (cancel.load()) {
        response.error = "cancelled";
        return response;
    }
    std::string headers;
    for (const std::string& line : request.headers) {
        headers += line + "\n";
    }
    int status = 0;
    const int length = LudoHttpSend(request.method.c_str(), request.url.c_str(), headers.c_str(),
                                    request.body.data(), static_cast<int>(request.body.size()),
                                    config.user.c_str(), config.password.c_str(), &status);
    if (length < 0) {
        std::string reason(static_cast<std::size_t>(LudoHttpErrorLength()) + 1, '\0');
        LudoHttpTakeError(reason.data(), static_cast<int>(reason.size()));
        reason.resize(reason.find('\0'));
        response.error = reason.empty() ? "request ended without an answer" : reason;
        return response;
    }
    if (static_cast<std::size_t>(length) > request.maxBytes) {
        LudoHttpTakeBody(nullptr);
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
        return response;
    }
    response.body.resize(static_cast<std::size_t>(length));
    LudoHttpTakeBody(response.body.data());
    response.answered = true;
    response.status = status;
    return response;
}

namespace {

// Starts an asynchronous request; its outcome is kept in the page under the returned number
// until LudoHttpState reports it finished.
EM_JS(int, LudoHttpStart,
      (const char* method, const char* url, const char* headers, const char* body, int bodyLength,
       const char* user, const char* password, int stallMs, int totalMs),
      {
          var jobs = Module["ludoHttpJobs"] = Module["ludoHttpJobs"] || {next : 1};
          var id = jobs.next++;
          var job = jobs[id] = {done : false, status : 0, body : "", error : ""};
          var xhr = new XMLHttpRequest();
          var address = UTF8ToString(url);
          var stall = 0;
          function finish(error) {
              if (job.done)
                  return;
              job.done = true;
              job.error = error;
              clearTimeout(stall);
          }
          function watch() {
              clearTimeout(stall);
              stall = setTimeout(
                  function() {
                      finish("no data for " + stallMs + " ms");
                      xhr.abort();
                  },
                  stallMs);
          }
          try {
              xhr.open(UTF8ToString(method), address, true);
              xhr.overrideMimeType("text/plain; charset=x-user-defined");
              xhr.timeout = totalMs;
              UTF8ToString(headers).split("\n").forEach(function(line) {
                  var colon = line.indexOf(":");
                  if (colon > 0) {
                      xhr.setRequestHeader(line.slice(0, colon).trim(),
                                           line.slice(colon + 1).trim());
                  }
              });
              var login = UTF8ToString(user) + ":" + UTF8ToString(password);
              if (login != ":") {
                  xhr.setRequestHeader("Authorization",
                                       "Basic " + btoa(unescape(encodeURIComponent(login))));
              }
              xhr.onprogress = watch;
              xhr.ontimeout = function() {
                  finish("no full answer within " + totalMs + " ms");
              };
              xhr.onerror = function() {
                  finish("no answer (network error or refused by the browser)");
              };
              xhr.onabort = function() {
                  finish("cancelled");
              };
              xhr.onload = function() {
                  // The browser follows redirects itself; one followed is refused here.
                  if (xhr.responseURL && xhr.responseURL != new URL(address, location.href).href) {
                      finish("the answer was a redirect, which is not followed");
                      return;
                  }
                  job.status = xhr.status;
                  job.body = xhr.responseText || "";
                  finish(xhr.status == 0 ? "no answer (network error or refused by the browser)"
                                         : "");
              };
              watch();
              xhr.send(bodyLength > 0 ? HEAPU8.slice(body, body + bodyLength) : null);
          } catch (e) {
              finish("the browser's request failed: " + (e && e.name ? e.name : "error"));
          }
          return id;
      });

// -2 while the request runs, -1 when it failed (reason kept), else the answer's length;
// `*status` gets the status code.
EM_JS(int, LudoHttpState, (int id, int* status), {
    var job = Module["ludoHttpJobs"][id];
    if (!job.done)
        return -2;
    if (job.error)
        return -1;
    HEAP32[status >> 2] = job.status;
    return job.body.length;
});

// Copies a finished request's body to `out` (none when null), or its reason to `reason`, and
// forgets the request.
EM_JS(void, LudoHttpTake, (int id, char* out, char* reason, int reasonSize), {
    var job = Module["ludoHttpJobs"][id];
    for (var i = 0; out && i < job.body.length; i++) {
        HEAPU8[out + i] = job.body.charCodeAt(i) & 0xff;
    }
    if (reason)
        stringToUTF8(job.error, reason, reasonSize);
    delete Module["ludoHttpJobs"][id];
});

// Checks the request once a frame until it finishes, then hands over its answer.
void Await(int id, std::size_t maxBytes, MainThreadQueue& mainThread,
           std::function<void(HttpResponse)> done) {
    int status = 0;
    const int length = LudoHttpState(id, &status);
    if (length == -2) {
        mainThread.Post([id, maxBytes, &mainThread, done = std::move(done)]() mutable {
            Await(id, maxBytes, mainThread, std::move(done));
        });
        return;
    }
    HttpResponse response;
    if (length < 0) {
        std::string reason(256, '\0');
        LudoHttpTake(id, nullptr, reason.data(), static_cast<int>(reason.size()));
        reason.resize(reason.find('\0'));
        response.error = reason.empty() ? "request ended without an answer" : reason;
    } else if (static_cast<std::size_t>(length) > maxBytes) {
        LudoHttpTake(id, nullptr, nullptr, 0);
        response.error = "answer larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        response.body.resize(static_cast<std::size_t>(length));
        LudoHttpTake(id, response.body.data(), nullptr, 0);
        response.answered = true;
        response.status = status;
    }
    done(std::move(response));
}

}  // namespace

void HttpTransfer::Start(const HttpRequest& request, const CloudConfig& config,
                         MainThreadQueue& mainThread, std::function<void(HttpResponse)> done) {
    std::string headers;
    for (const std::string& line : request.headers) {
        headers += line + "\n";
    }
    const int id = LudoHttpStart(
        request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
        static_cast<int>(request.body.size()), config.user.c_str(), config.password.c_str(),
        static_cast<int>(config.stallTimeoutMs), static_cast<int>(config.totalTimeoutMs));
    // Checked from the next frame on, so the answer never arrives inside the caller.
    mainThread.Post(
        [id, maxBytes = request.maxBytes, &mainThread, done = std::move(done)]() mutable {
            Await(id, maxBytes, mainThread, std::move(done));
        });
}

#endif
