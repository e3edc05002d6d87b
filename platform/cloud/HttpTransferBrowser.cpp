#include "platform/cloud/HttpTransfer.h"

// The browser build's transfer, through the page's own XMLHttpRequest (fetch and its reader
// for a streamed answer). The page has one
// thread, so a request never waits: it starts, the frame loop goes on, and its answer is
// picked up on a later frame. Stall and total timeouts abort it; the browser follows a
// redirect itself, so one followed counts as a failure. The server must send the
// cross-origin headers a page needs. Bodies travel as bytes both ways.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/engine/MainThreadQueue.h"

void HttpTransfer::Initialise() {}

HttpResponse HttpTransfer::Perform(const HttpRequest&, const CloudConfig&,
                                   const std::atomic<bool>&) {
    // Waiting would hold the page's one thread; the browser build's workers use Start.
    HttpResponse response;
    response.error = "the browser build sends no request that waits";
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

// Starts a request through fetch, whose body a reader takes as it arrives: a streamed
// answer (a continuous feed). Its bytes wait in the page until LudoStreamTake collects them.
EM_JS(int, LudoStreamStart,
      (const char* method, const char* url, const char* headers, const char* body, int bodyLength,
       const char* user, const char* password, int stallMs, int totalMs),
      {
          var jobs = Module["ludoHttpJobs"] = Module["ludoHttpJobs"] || {next : 1};
          var id = jobs.next++;
          var job = jobs[id] = {done : false, status : 0, chunks : [], error : ""};
          var abort = new AbortController();
          var stall = 0;
          var total = totalMs > 0 ? setTimeout(
                                        function() {
                                            finish("no full answer within " + totalMs + " ms");
                                            abort.abort();
                                        },
                                        totalMs)
                                  : 0;
          function finish(error) {
              if (job.done)
                  return;
              job.done = true;
              job.error = error;
              clearTimeout(stall);
              clearTimeout(total);
          }
          function watch() {
              clearTimeout(stall);
              stall = setTimeout(
                  function() {
                      finish("no data for " + stallMs + " ms");
                      abort.abort();
                  },
                  stallMs);
          }
          job.cancel = function() {
              finish("cancelled");
              abort.abort();
          };
          var options = {
              method : UTF8ToString(method),
              headers : {},
              redirect : "error",
              signal : abort.signal
          };
          UTF8ToString(headers).split("\n").forEach(function(line) {
              var colon = line.indexOf(":");
              if (colon > 0) {
                  options.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
              }
          });
          var login = UTF8ToString(user) + ":" + UTF8ToString(password);
          if (login != ":") {
              options.headers["Authorization"] =
                  "Basic " + btoa(unescape(encodeURIComponent(login)));
          }
          if (bodyLength > 0) {
              options.body = HEAPU8.slice(body, body + bodyLength);
          }
          watch();
          fetch(UTF8ToString(url), options)
              .then(function(answer) {
                  job.status = answer.status;
                  var reader = answer.body.getReader();
                  function next() {
                      return reader.read().then(function(part) {
                          if (job.done)
                              return;
                          if (part.done) {
                              finish("");
                              return;
                          }
                          watch();
                          job.chunks.push(part.value);
                          return next();
                      });
                  }
                  return next();
              })
              .catch(
                  function(e) { finish("no answer (network error or refused by the browser)"); });
          return id;
      });

// The bytes a streamed request has received since the last call, copied to `out` when it is
// not null (else only counted), and its state: 0 running, 1 finished, -1 failed.
EM_JS(int, LudoStreamTake, (int id, char* out, int* state, int* status), {
    var job = Module["ludoHttpJobs"][id];
    var length = 0;
    job.chunks.forEach(function(chunk) { length += chunk.length; });
    if (out) {
        var at = out;
        job.chunks.forEach(function(chunk) {
            HEAPU8.set(chunk, at);
            at += chunk.length;
        });
        job.chunks = [];
    }
    HEAP32[state >> 2] = !job.done ? 0 : (job.error ? -1 : 1);
    HEAP32[status >> 2] = job.status;
    return length;
});

// Ends a streamed request; with `reason` given, copies why it failed there first.
EM_JS(void, LudoStreamEnd, (int id, char* reason, int reasonSize), {
    var job = Module["ludoHttpJobs"][id];
    if (reason)
        stringToUTF8(job.error, reason, reasonSize);
    job.cancel();
    delete Module["ludoHttpJobs"][id];
});

// Hands a streamed request's bytes over once a frame as they come (a 2xx answer's to the
// request's onBytes, any other kept as its body) until it ends.
void AwaitStream(int id, HttpRequest request, std::string body, MainThreadQueue& mainThread,
                 std::function<void(HttpResponse)> done) {
    int state = 0;
    int status = 0;
    int length = LudoStreamTake(id, nullptr, &state, &status);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    LudoStreamTake(id, bytes.data(), &state, &status);
    const bool stream = status >= 200 && status < 300;
    if (stream && !bytes.empty()) {
        request.onBytes(bytes);
    } else if (!stream) {
        body += bytes;
    }
    const bool cancelled = request.cancel && request.cancel->load();
    const bool tooLarge = !stream && body.size() > request.maxBytes;
    if (state == 0 && !cancelled && !tooLarge) {
        mainThread.Post([id, request = std::move(request), body = std::move(body), &mainThread,
                         done = std::move(done)]() mutable {
            AwaitStream(id, std::move(request), std::move(body), mainThread, std::move(done));
        });
        return;
    }
    HttpResponse response;
    std::string reason(256, '\0');
    LudoStreamEnd(id, reason.data(), static_cast<int>(reason.size()));
    reason.resize(reason.find('\0'));
    if (cancelled) {
        response.error = "cancelled";
    } else if (tooLarge) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (state < 0) {
        response.error = reason.empty() ? "request ended without an answer" : reason;
    } else {
        response.answered = true;
        response.status = status;
        response.body = stream ? std::string() : std::move(body);
    }
    done(std::move(response));
}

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
    if (request.onBytes) {
        const int id = LudoStreamStart(
            request.method.c_str(), request.url.c_str(), headers.c_str(), request.body.data(),
            static_cast<int>(request.body.size()), config.user.c_str(), config.password.c_str(),
            static_cast<int>(config.stallTimeoutMs), static_cast<int>(config.totalTimeoutMs));
        mainThread.Post([id, request, &mainThread, done = std::move(done)]() mutable {
            AwaitStream(id, std::move(request), {}, mainThread, std::move(done));
        });
        return;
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
