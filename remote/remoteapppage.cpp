// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteapppage.h"

const QByteArray kAppPageHeaders =
    "X-Frame-Options: DENY\r\n"
    "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
    "connect-src 'self'; img-src 'self' blob:; frame-ancestors 'none'; form-action 'none'; base-uri 'none'\r\n";

QString remoteAppPage() {
    // ASCII only: the server sends the page in the local 8-bit code page.
    static const QString page = QStringLiteral(R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="color-scheme" content="light dark">
<title>Quellwatt</title>
<style>
:root { color-scheme: light dark; --bg: #f3f4f6; --fg: #15171c; --card: #ffffff; --line: #c9ced8;
  --muted: #545b68; --accent: #1d5bbf; --on-accent: #ffffff; --danger: #a4221b; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #111317; --fg: #e7e9ed; --card: #1c1f25; --line: #3b404a; --muted: #a9b0bd;
    --accent: #8ab4f8; --on-accent: #0b1a33; --danger: #f2a7a2; }
}
* { box-sizing: border-box; }
[hidden] { display: none !important; }
body { margin: 0; font: 16px/1.4 system-ui, -apple-system, "Segoe UI", Roboto, sans-serif;
  background: var(--bg); color: var(--fg); }
main { max-width: 760px; margin: 0 auto; padding: 8px 16px 32px; }
h1 { font-size: 1.5rem; margin: 12px 0 4px; }
h2 { font-size: 1rem; font-weight: 600; margin: 0 0 8px; color: var(--muted); }
section { background: var(--card); border: 1px solid var(--line); border-radius: 12px; padding: 12px; margin: 12px 0; }
.grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(150px, 1fr)); gap: 8px; }
button { min-width: 48px; min-height: 48px; padding: 10px 14px; font: inherit; color: var(--fg);
  background: var(--bg); border: 1px solid var(--line); border-radius: 10px; cursor: pointer; }
button:disabled { opacity: 0.5; cursor: default; }
button.danger { color: var(--danger); border-color: var(--danger); }
button.primary { color: var(--on-accent); background: var(--accent); border-color: var(--accent); }
button:focus-visible { outline: 3px solid var(--accent); outline-offset: 2px; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 4px 12px; margin: 0 0 10px; }
dt { color: var(--muted); }
dd { margin: 0; overflow-wrap: anywhere; }
.muted { color: var(--muted); margin: 0 0 10px; }
#note { min-height: 1.4em; margin: 4px 0; font-weight: 600; }
#confirm { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center;
  padding: 16px; background: rgba(0, 0, 0, 0.55); }
#confirm > div { width: 100%; max-width: 380px; padding: 16px; background: var(--card);
  border: 1px solid var(--line); border-radius: 12px; }
#confirm p { margin: 0 0 16px; font-size: 1.1rem; }
#shot { display: block; width: 100%; height: auto; margin-top: 10px; border: 1px solid var(--line); border-radius: 8px; }
.row { display: flex; gap: 8px; }
.row button { flex: 1; }
</style>
</head>
<body>
<main>
<h1>Quellwatt</h1>
<p id="note" role="status" aria-live="polite"></p>
<section aria-labelledby="h-power">
<h2 id="h-power">Power</h2>
<div class="grid">
<button data-word="shutdown" data-ask="Shut this computer down?" class="danger">Shutdown</button>
<button data-word="restart" data-ask="Restart this computer?" class="danger">Restart</button>
<button data-word="sleep">Sleep</button>
<button data-word="hibernate" data-ask="Hibernate this computer?">Hibernate</button>
</div>
</section>
<section aria-labelledby="h-advanced">
<h2 id="h-advanced">Advanced</h2>
<div class="grid">
<button data-word="forceshutdown" data-ask="Force a shutdown? Programs get no chance to save their work." class="danger">Force shutdown</button>
<button data-word="forcerestart" data-ask="Force a restart? Programs get no chance to save their work." class="danger">Force restart</button>
<button data-word="forcelogoff" data-ask="Force the user off? Programs get no chance to save their work." class="danger">Force logoff</button>
<button data-word="abortshutdown">Abort shutdown</button>
</div>
</section>
<section aria-labelledby="h-session">
<h2 id="h-session">Session</h2>
<div class="grid">
<button data-word="logoff" data-ask="Log the user off?">Logoff</button>
<button data-word="lockworkstation">Lock workstation</button>
<button data-word="switchuser">Switch user</button>
<button data-word="turnscreenoff">Turn screen off</button>
</div>
</section>
<section aria-labelledby="h-plans">
<h2 id="h-plans">Power plans</h2>
<div class="grid">
<button data-word="powerplan1" id="plan1">Power plan 1</button>
<button data-word="powerplan2" id="plan2">Power plan 2</button>
<button data-word="powerplan3" id="plan3">Power plan 3</button>
</div>
</section>
<section aria-labelledby="h-task">
<h2 id="h-task">Scheduled task</h2>
<p id="notask" class="muted">No task is scheduled.</p>
<dl id="task" hidden>
<dt>Command</dt><dd id="task-command"></dd>
<dt>Moment</dt><dd id="task-moment"></dd>
<dt>Time left</dt><dd id="task-left"></dd>
</dl>
<button id="cancel" disabled>Cancel task</button>
</section>
<section aria-labelledby="h-battery">
<h2 id="h-battery">Battery</h2>
<dl>
<dt>Power source</dt><dd id="power-source"></dd>
<dt>Battery</dt><dd id="battery"></dd>
</dl>
</section>
<section aria-labelledby="h-screen">
<h2 id="h-screen">Screen</h2>
<button id="take-shot">Take screenshot</button>
<p id="shot-note" class="muted" role="status" aria-live="polite"></p>
<img id="shot" alt="The screen" hidden>
</section>
<section aria-labelledby="h-program">
<h2 id="h-program">Quellwatt</h2>
<div class="grid">
<button data-word="exit" data-ask="Exit Quellwatt? Remote control ends with it." class="danger">Exit Quellwatt</button>
</div>
</section>
<p class="muted">Server time: <span id="time"></span></p>
</main>
<div id="confirm" hidden role="dialog" aria-modal="true" aria-labelledby="confirm-text">
<div>
<p id="confirm-text"></p>
<div class="row"><button id="confirm-no">Cancel</button><button id="confirm-yes" class="primary"></button></div>
</div>
</div>
<script>
'use strict';
const $ = (id) => document.getElementById(id);
let asked = null;
const say = (text) => { $('note').textContent = text; };
// A JSON body: a form of another site cannot send one.
async function post(path) {
  const r = await fetch(path, { method: 'POST', cache: 'no-store',
    headers: { 'Content-Type': 'application/json' }, body: '{}' });
  const answer = await r.json().catch(() => ({}));
  if (!r.ok) throw new Error(answer.error || (r.status + ' ' + r.statusText));
  return answer;
}
async function run(word) {
  try {
    say((await post('/api/command/' + word)).message);
  } catch (e) {
    say('Not done: ' + e.message);
  }
  setTimeout(refresh, 1000);
}
function ask(button) {
  asked = button.dataset.word;
  $('confirm-text').textContent = button.dataset.ask;
  $('confirm-yes').textContent = button.textContent;
  $('confirm').hidden = false;
  $('confirm-no').focus();
}
function closeAsk() {
  $('confirm').hidden = true;
  asked = null;
}
$('confirm-no').addEventListener('click', closeAsk);
$('confirm-yes').addEventListener('click', () => {
  const word = asked;
  closeAsk();
  if (word) run(word);
});
document.addEventListener('keydown', (e) => {
  if (e.key === 'Escape' && !$('confirm').hidden) closeAsk();
});
for (const b of document.querySelectorAll('button[data-word]'))
  b.addEventListener('click', () => (b.dataset.ask ? ask(b) : run(b.dataset.word)));
$('cancel').addEventListener('click', async () => {
  try {
    say((await post('/api/cancel')).cancelled ? 'The scheduled task is cancelled' : 'No task was scheduled');
  } catch (e) {
    say('Not done: ' + e.message);
  }
  refresh();
});
// The picture comes as JPG bytes, shown through an object URL of its own
// (the previous one let go).
$('take-shot').addEventListener('click', async () => {
  const button = $('take-shot');
  button.disabled = true;
  $('shot-note').textContent = 'Taking a screenshot...';
  try {
    const r = await fetch('/api/screenshot', { method: 'POST', cache: 'no-store',
      headers: { 'Content-Type': 'application/json' }, body: '{}' });
    if (!r.ok) {
      const answer = await r.json().catch(() => ({}));
      throw new Error(answer.error || (r.status + ' ' + r.statusText));
    }
    const url = URL.createObjectURL(await r.blob());
    const img = $('shot');
    if (img.src.startsWith('blob:')) URL.revokeObjectURL(img.src);
    img.src = url;
    img.hidden = false;
    $('shot-note').textContent = 'Taken at ' + new Date().toLocaleTimeString();
  } catch (e) {
    $('shot-note').textContent = 'No screenshot: ' + e.message;
  }
  button.disabled = false;
});
async function refresh() {
  try {
    const r = await fetch('/api/status', { cache: 'no-store' });
    if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
    const s = await r.json();
    $('time').textContent = s.server_time;
    s.plans.forEach((name, i) => { $('plan' + (i + 1)).textContent = name; });
    const t = s.task;
    $('task').hidden = !t.armed;
    $('notask').hidden = t.armed;
    $('cancel').disabled = !t.armed;
    if (t.armed) {
      $('task-command').textContent = t.command;
      $('task-moment').textContent = t.moment;
      $('task-left').textContent = t.seconds_left >= 0 ? t.left : 'due, waiting';
    }
    const b = s.battery;
    $('power-source').textContent = { ac: 'AC', battery: 'Battery' }[b.power_source] || 'Unknown';
    $('battery').textContent = b.present === null ? 'Unknown' : !b.present ? 'No battery'
      : (b.percent === null ? 'Charge unknown' : b.percent + '%') + (b.charging ? ', charging' : ', not charging');
  } catch (e) {
    say('No status: ' + e.message);
  }
}
refresh();
setInterval(refresh, 5000);
</script>
</body>
</html>
)html");
    return page;
}
