#!/usr/bin/env node
// Makes the databases of online rooms ("rooms-00" to "rooms-255"; a room lives in the one its
// code hashes to) and installs in each its design document: the checks the server makes of
// every write (validate_doc_update). Devices follow their room's
// changes with a selector ({"room": CODE}), which needs no script on the server.
//   node tools/backend/rooms.mjs [--url URL]
// --url  the server (default http://127.0.0.1:5984); an administrator's login from
//        LUDO_BACKEND_USER and LUDO_BACKEND_PASSWORD
// Each device writes with a login of its own (a user it makes in _users on first use). The
// server lets it write only under its own name, only a well-formed room, action or reveal
// whose id matches its content, never change or delete an action or a reveal, take only an
// open seat and only for itself, and lets only the room's owner fill the other seats and
// start it; a started room never changes. The checks that need the match (whose turn it is,
// which seat a login holds in that room) are made by every device before it applies an
// action, as a server's check of one document cannot read another.

const options = { url: "http://127.0.0.1:5984" };
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] !== "--url" || argv[i + 1] === undefined) {
        throw new Error(`unknown option or missing value: ${argv[i]}`);
    }
    options.url = argv[i + 1];
}
const base = options.url.replace(/\/+$/, "");
const headers = { "Content-Type": "application/json" };
if (process.env.LUDO_BACKEND_USER || process.env.LUDO_BACKEND_PASSWORD) {
    const login = `${process.env.LUDO_BACKEND_USER ?? ""}:${process.env.LUDO_BACKEND_PASSWORD ?? ""}`;
    headers.Authorization = "Basic " + Buffer.from(login).toString("base64");
}

// Runs on the server for every write (CouchDB's JavaScript, so ES5).
function validate(newDoc, oldDoc, userCtx) {
    function forbid(why) {
        throw { forbidden: why };
    }
    var admin = userCtx.roles.indexOf("_admin") !== -1;
    if (newDoc._deleted) {
        if (admin && userCtx.name) {
            return; // an operator clearing old rooms
        }
        forbid("documents of a room are never deleted");
    }
    if (!userCtx.name) {
        forbid("log in with the device's own login");
    }
    if (oldDoc && !newDoc._rev) {
        return; // a second write of the same step: the database answers 409
    }
    var code = /^[2-9A-HJKMNP-Z]{6}$/;
    function pad(n) {
        var text = String(n);
        while (text.length < 6) {
            text = "0" + text;
        }
        return text;
    }
    function whole(value, low, high) {
        return typeof value === "number" && Math.floor(value) === value && value >= low &&
            value <= high;
    }
    function hex(value) {
        return typeof value === "string" && /^[0-9a-f]{64}$/.test(value);
    }
    if (typeof newDoc.room !== "string" || !code.test(newDoc.room)) {
        forbid("not a room's document");
    }
    if (newDoc.type === "action" || newDoc.type === "reveal") {
        if (oldDoc) {
            forbid("an action or a reveal never changes");
        }
        if (newDoc.by !== userCtx.name) {
            forbid("written under another login");
        }
        if (!whole(newDoc.seat, 0, 3)) {
            forbid("no such seat");
        }
        if (newDoc.type === "action") {
            if (!whole(newDoc.n, 1, 999999) || newDoc._id !== newDoc.room + ":" + pad(newDoc.n)) {
                forbid("an action's id is its room and number");
            }
            if (["roll", "choice", "drop"].indexOf(newDoc.kind) === -1) {
                forbid("no such action");
            }
            if (newDoc.kind === "roll" && !(hex(newDoc.reveal) && hex(newDoc.commit))) {
                forbid("a roll carries its reveal and next commitment");
            }
        } else {
            if (!whole(newDoc.roll, 0, 999999) ||
                newDoc._id !== newDoc.room + ":roll" + pad(newDoc.roll) + ":" + newDoc.seat) {
                forbid("a reveal's id is its room, roll and seat");
            }
            if (!hex(newDoc.reveal) || !hex(newDoc.commit)) {
                forbid("a reveal carries its value and next commitment");
            }
        }
        return;
    }
    if (newDoc.type !== "room") {
        forbid("not a room's document");
    }
    if (newDoc._id !== newDoc.room + ":room" || !Array.isArray(newDoc.seats) ||
        newDoc.seats.length !== 4) {
        forbid("a room is its code and four seats");
    }
    var kinds = ["open", "human", "computer", "off"];
    var held = 0;
    var playing = 0;
    for (var s = 0; s < 4; ++s) {
        var seat = newDoc.seats[s];
        if (!seat || kinds.indexOf(seat.kind) === -1) {
            forbid("no such seat kind");
        }
        if (seat.kind === "human" && seat.user === userCtx.name) {
            ++held;
        }
        if (seat.kind === "human" || seat.kind === "computer") {
            ++playing;
        }
    }
    if (held > 1) {
        forbid("one seat a device");
    }
    if (!oldDoc) {
        if (newDoc.owner !== userCtx.name || newDoc.state !== "open") {
            forbid("a new room is open and its owner's");
        }
        return;
    }
    if (oldDoc.state !== "open") {
        forbid("a started room never changes");
    }
    if (newDoc.owner !== oldDoc.owner || newDoc.room !== oldDoc.room ||
        newDoc.level !== oldDoc.level) {
        forbid("a room's code, owner and level never change");
    }
    var owner = userCtx.name === oldDoc.owner;
    for (var i = 0; i < 4; ++i) {
        var was = oldDoc.seats[i];
        var now = newDoc.seats[i];
        if (JSON.stringify(was) === JSON.stringify(now)) {
            continue;
        }
        var mine = now.kind === "human" && now.user === userCtx.name && hex(now.commit);
        if (was.kind === "open" && mine) {
            continue; // taking an open seat for oneself
        }
        if (was.kind === "human" && was.user === userCtx.name && now.kind === "open") {
            continue; // leaving it
        }
        if (owner && was.kind !== "human" && now.kind !== "human") {
            continue; // the owner sets the other seats
        }
        forbid("seat " + (i + 1) + " is not yours to change");
    }
    if (newDoc.state !== oldDoc.state) {
        if (!owner || newDoc.state !== "playing" || playing < 2) {
            forbid("only the owner starts a room, with two seats in play");
        }
        for (var k = 0; k < 4; ++k) {
            if (newDoc.seats[k].kind === "open") {
                forbid("a room starts with no open seat");
            }
        }
    } else if (newDoc.state !== "open") {
        forbid("no such state");
    }
}

async function call(method, path, body) {
    const answer = await fetch(`${base}/${path}`, {
        method,
        headers,
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await answer.text();
    return { status: answer.status, json: text ? JSON.parse(text) : {} };
}

// As the game's RoomDatabases.
const databases = 256;
const design = { validate_doc_update: validate.toString() };
async function install(i) {
    const name = `rooms-${String(i).padStart(2, "0")}`;
    const made = await call("PUT", name);
    if (made.status >= 300 && made.status !== 412) {
        throw new Error(`PUT /${name}: ${made.status} ${JSON.stringify(made.json)}`);
    }
    const old = await call("GET", `${name}/_design/rooms`);
    const written = await call("PUT", `${name}/_design/rooms`,
        old.status === 200 ? { ...design, _rev: old.json._rev } : design);
    if (written.status >= 300) {
        throw new Error(`PUT /${name}/_design/rooms: ${written.status} ${JSON.stringify(written.json)}`);
    }
}
// A few at a time: quick, without a burst of connections.
const atOnce = 16;
for (let first = 0; first < databases; first += atOnce) {
    const batch = [];
    for (let i = first; i < Math.min(first + atOnce, databases); ++i) {
        batch.push(install(i));
    }
    await Promise.all(batch);
}
console.log(`Rooms: ${databases} databases and their checks installed`);
