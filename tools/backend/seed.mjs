#!/usr/bin/env node
// Fills a back end with what the game reads: the sponsor catalogue, the view counter and the
// sponsor picture. Collections are databases named in lower case ("Adds" is "adds").
//   node tools/backend/seed.mjs [--url URL] [--adds N] [--count VALUE|none] [--image FILE]
// --url      the server (default http://127.0.0.1:5984); login from LUDO_BACKEND_USER and
//            LUDO_BACKEND_PASSWORD
// --adds N   make "Adds" hold exactly N documents
// --count V  set "count" of "Views"/"ViewCount" to V, read as JSON when it is ("41", "12.5",
//            '"41"'), else as text; "none" removes the document
// --image F  upload F as the storage object "image.png" (document "content" of "sponsor");
//            the game's storage address is then URL/sponsor/content/
import { readFileSync } from "node:fs";

function parseArgs(argv) {
    const options = { url: "http://127.0.0.1:5984" };
    for (let i = 0; i < argv.length; i += 2) {
        const flag = argv[i];
        const value = argv[i + 1];
        if (!["--url", "--adds", "--count", "--image"].includes(flag) || value === undefined) {
            throw new Error(`unknown option or missing value: ${flag}`);
        }
        options[flag.slice(2)] = value;
    }
    return options;
}

const options = parseArgs(process.argv.slice(2));
const base = options.url.replace(/\/+$/, "");
const headers = {};
if (process.env.LUDO_BACKEND_USER || process.env.LUDO_BACKEND_PASSWORD) {
    const login = `${process.env.LUDO_BACKEND_USER ?? ""}:${process.env.LUDO_BACKEND_PASSWORD ?? ""}`;
    headers.Authorization = "Basic " + Buffer.from(login).toString("base64");
}

async function call(method, path, body, type = "application/json") {
    const init = { method, headers: { ...headers } };
    if (body !== undefined) {
        init.body = type === "application/json" ? JSON.stringify(body) : body;
        init.headers["Content-Type"] = type;
    }
    const answer = await fetch(`${base}/${path}`, init);
    const text = await answer.text();
    return { status: answer.status, json: text ? JSON.parse(text) : {} };
}

async function must(method, path, body, type) {
    const answer = await call(method, path, body, type);
    if (answer.status >= 300) {
        throw new Error(`${method} /${path}: ${answer.status} ${JSON.stringify(answer.json)}`);
    }
    return answer.json;
}

async function ensureDatabase(name) {
    const answer = await call("PUT", name);
    if (answer.status >= 300 && answer.status !== 412) {
        throw new Error(`PUT /${name}: ${answer.status}`);
    }
}

async function revisionOf(path) {
    const answer = await call("GET", path);
    return answer.status === 200 ? answer.json._rev : undefined;
}

if (options.adds !== undefined) {
    const count = Number(options.adds);
    if (!Number.isInteger(count) || count < 0) {
        throw new Error("--adds needs a whole number");
    }
    await call("DELETE", "adds");
    await ensureDatabase("adds");
    for (let i = 0; i < count; ++i) {
        await must("PUT", `adds/sponsor-${i + 1}`, { url: `https://example.org/sponsor/${i + 1}`, extension: "png" });
    }
    console.log(`Adds: ${count} documents`);
}

if (options.count !== undefined) {
    await ensureDatabase("views");
    const rev = await revisionOf("views/ViewCount");
    if (options.count === "none") {
        if (rev) {
            await must("DELETE", `views/ViewCount?rev=${rev}`);
        }
        console.log("Views/ViewCount: removed");
    } else {
        let value;
        try {
            value = JSON.parse(options.count);
        } catch {
            value = options.count;
        }
        const document = { count: value };
        if (rev) {
            document._rev = rev;
        }
        await must("PUT", "views/ViewCount", document);
        console.log(`Views/ViewCount: count = ${JSON.stringify(value)}`);
    }
}

if (options.image !== undefined) {
    const bytes = readFileSync(options.image);
    await ensureDatabase("sponsor");
    const rev = await revisionOf("sponsor/content");
    const path = "sponsor/content/image.png" + (rev ? `?rev=${rev}` : "");
    await must("PUT", path, bytes, "image/png");
    console.log(`image.png: ${bytes.length} bytes; storage address ${base}/sponsor/content/`);
}
