// A table room through nginx and two instances: a host and five seats meet on the instance the
// ring names for their code; that instance is killed mid-game; every phone reconnects, the ring
// sends them all to the other instance, the host re-creates the room there under the same code
// and re-sends each seat its state. Passes when every seat has its own state back within 5 s of
// the kill and no seat ever got another seat's.
// usage: node room-failover.js BASE PORT:PIDFILE PORT:PIDFILE  (prints "killed PORT" last)
'use strict';
const fs = require('fs');
const http = require('http');
const WebSocket = require('ws');

const [base, ...instanceArgs] = process.argv.slice(2);
const instances = instanceArgs.map((arg) => {
  const [port, pidFile] = arg.split(':');
  return {port: Number(port), pidFile};
});
const wsBase = base.replace(/^http/, 'ws');
const SEATS = 5;
const DEADLINE_MS = 5000;

function fail(message) {
  console.error(`room failover: ${message}`);
  process.exit(1);
}
setTimeout(() => fail('did not finish within 30 s'), 30000).unref();

// One connection: its messages in a queue, the close code when it ends.
function open(target) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(`${wsBase}${target}`, {rejectUnauthorized: false});
    const connection = {socket, queue: [], waiters: [], closed: null};
    socket.on('message', (text) => {
      const message = JSON.parse(text.toString());
      const waiter = connection.waiters.shift();
      if (waiter) waiter(message); else connection.queue.push(message);
    });
    socket.on('close', (code) => {
      connection.closed = code;
      for (const waiter of connection.waiters.splice(0)) waiter(null);
    });
    socket.on('open', () => resolve(connection));
    socket.on('error', reject);
  });
}
function next(connection, ms = 5000) {
  if (connection.queue.length) return Promise.resolve(connection.queue.shift());
  if (connection.closed !== null) return Promise.resolve(null);
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(null), ms);
    connection.waiters.push((message) => { clearTimeout(timer); resolve(message); });
  });
}
const send = (connection, message) => connection.socket.send(JSON.stringify(message));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function roomsOn(port) {
  return new Promise((resolve) => {
    http.get(`http://127.0.0.1:${port}/metrics`, (reply) => {
      let body = '';
      reply.on('data', (chunk) => { body += chunk; });
      reply.on('end', () => {
        const line = body.split('\n').find((l) => l.startsWith('hushgrove_rooms '));
        resolve(line ? Number(line.split(' ')[1]) : -1);
      });
    }).on('error', () => resolve(-1));
  });
}

async function main() {
  const issuer = await open('/room');
  send(issuer, {v: 1, type: 'create'});
  const created = await next(issuer);
  if (!created || created.type !== 'created') fail(`no code: ${JSON.stringify(created)}`);
  const {code, hostToken} = created;
  const roomTarget = `/room?code=${code}`;

  // The host: re-sends every seat its state whenever it (re)opens the room or a seat comes back.
  const seatKeys = new Map();
  let generation = 0;
  let host = null;
  const stateFor = (seat) => ({seat, state: `secret of seat ${seat}`, generation});
  async function hostLoop() {
    for (;;) {
      let connection;
      try {
        connection = await open(roomTarget);
      } catch {
        await sleep(250);
        continue;
      }
      const seats = [...seatKeys].map(([seat, seatKey]) => ({seat, seatKey}));
      send(connection, {v: 1, type: 'host', hostToken, ...(seats.length ? {seats} : {})});
      const hosted = await next(connection);
      if (!hosted || hosted.type !== 'hosted') {
        await sleep(250);
        continue;
      }
      host = connection;
      for (const seat of seatKeys.keys()) send(connection, {type: 'send', to: [seat], data: stateFor(seat)});
      for (;;) {
        const message = await next(connection, 60000);
        if (!message) break;
        if (message.type === 'seat-joined') {
          seatKeys.set(message.seat, message.seatKey);
          send(connection, {type: 'send', to: [message.seat], data: stateFor(message.seat)});
        }
      }
      host = null;
    }
  }
  hostLoop();

  // A seat: joins, then rejoins with its token after any drop, about four times a second.
  const seats = [];
  for (let i = 0; i < SEATS; ++i) {
    const seat = {number: 0, token: null, received: [], wrong: []};
    seats.push(seat);
    (async () => {
      for (;;) {
        let connection;
        try {
          connection = await open(roomTarget);
        } catch {
          await sleep(250);
          continue;
        }
        send(connection, seat.token ? {v: 1, type: 'join', seatToken: seat.token} : {v: 1, type: 'join'});
        for (;;) {
          const message = await next(connection, 60000);
          if (!message) break;
          if (message.type === 'joined') {
            seat.number = message.seat;
            seat.token = message.seatToken;
          } else if (message.type === 'message') {
            if (message.data.seat !== seat.number) seat.wrong.push(message.data);
            seat.received.push({...message.data, at: Date.now()});
          }
        }
        await sleep(250);
      }
    })();
  }

  const until = async (test, ms, what) => {
    const end = Date.now() + ms;
    while (!test()) {
      if (Date.now() > end) fail(what);
      await sleep(20);
    }
  };
  await until(() => seats.every((s) => s.received.some((m) => m.generation === 0)), 10000,
              'the seats did not get their state before the failure');

  const holders = [];
  for (const instance of instances) if ((await roomsOn(instance.port)) > 0) holders.push(instance);
  if (holders.length !== 1) fail(`the room is open on ${holders.length} instances, not one`);
  const [holder] = holders;
  const other = instances.find((i) => i !== holder);

  generation = 1;
  const killedAt = Date.now();
  process.kill(Number(fs.readFileSync(holder.pidFile, 'utf8').trim()), 'SIGKILL');
  await until(() => seats.every((s) => s.received.some((m) => m.generation === 1)), DEADLINE_MS,
              `not every seat had its state back within ${DEADLINE_MS} ms of the instance's end: ` +
                seats.map((s) => `seat ${s.number}: ${s.received.length} messages`).join(', '));
  const took = Math.max(...seats.map((s) => s.received.find((m) => m.generation === 1).at)) - killedAt;
  if (seats.some((s) => s.wrong.length)) fail('a seat got a message meant for another seat');
  if ((await roomsOn(other.port)) < 1) fail('the room is not open on the other instance');
  if (!host) fail('the host is not connected');
  console.log(`room failover: ${SEATS} seats and the host back on the other instance, ` +
              `every seat's state re-sent ${took} ms after the kill`);
  console.log(`killed ${holder.port}`);
  process.exit(0);
}

main().catch((error) => fail(error.stack || String(error)));
