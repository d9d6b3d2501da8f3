// The demo shop paid in a real headless Chromium: the zanvel extension
// loaded unpacked, the native host registered by `zanpay install --browser`
// in a fresh user-data folder, the payment window run by zanpay-native under
// an automation script (ZANVEL_AUTO), and zanpay-server serving the shop,
// the plug-in folder and the approval.
//
//   node browser/test/shop.test.mjs OUTDIR
//
// OUTDIR is the build's output folder (zanpay, zanpay-native, zanpay-server,
// the libraries, extension/). Pictures go to OUTDIR/test-output/browser_shop.
// Exit status 77 (a skip for CTest) only when Chromium is not installed.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { createRequire } from 'node:module';

const OUT = path.resolve(process.argv[2] || 'build/out');
const CHROMIUM = process.env.ZAN_CHROMIUM || '/usr/bin/chromium';
const PICTURES = path.join(OUT, 'test-output', 'browser_shop');
const EXTENSION = path.join(OUT, 'extension');
const WAIT_MS = 60000;

if (!fs.existsSync(CHROMIUM)) {
  console.log(`SKIP: ${CHROMIUM} is not installed (scripts/setup installs the chromium package)`);
  process.exit(77);
}
let chromium;
try {
  ({ chromium } = createRequire(import.meta.url)('playwright-core'));
} catch (e) {
  console.error('playwright-core is missing: run `npm ci` in browser/ (scripts/setup does it)');
  process.exit(1);
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zanvel-shop-'));
const root = path.join(scratch, 'root');
const serverDir = path.join(scratch, 'server');
const autoScript = path.join(scratch, 'pay.auto');
let server = null;
let shopUrl = '';
const contexts = [];

function run(program, args, env = {}) {
  return execFileSync(path.join(OUT, program), args, {
    encoding: 'utf8', env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'],
  });
}

// A user-data folder of its own for each browser; `registered` puts the
// native host's manifest in it, where Chromium looks with --user-data-dir.
function userData(name, registered) {
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir);
  if (registered) {
    const printed = run('zanpay', ['install', '--root', root, '--browser', 'chromium',
                                   '--browser-dir', path.join(dir, 'NativeMessagingHosts')]);
    assert.match(printed, /registered .*zanvel\.native\.json for chromium/);
  }
  return dir;
}

async function launch(name, { extension = true, registered = true } = {}) {
  const runtime = path.join(scratch, 'run-' + name);
  fs.mkdirSync(runtime, { mode: 0o700 });
  const options = {
    executablePath: CHROMIUM,
    headless: true,
    env: { ...process.env, ZANVEL_ROOT: root, ZANVEL_AUTO: autoScript, QT_QPA_PLATFORM: 'offscreen',
           XDG_RUNTIME_DIR: runtime },
    args: [],
  };
  if (extension) {
    options.ignoreDefaultArgs = ['--disable-extensions'];
    options.args.push('--disable-extensions-except=' + EXTENSION, '--load-extension=' + EXTENSION);
  }
  const context = await chromium.launchPersistentContext(userData('profile-' + name, registered), options);
  contexts.push(context);
  return context;
}

// A new tab of `browser`, closed when test `t` ends, whatever its outcome.
async function openPage(t, browser) {
  const page = await browser.newPage();
  t.after(() => page.close().catch(() => {}));
  return page;
}

// Starts the shop's payment and answers the state the page settles on.
async function pressPay(page) {
  await page.goto(shopUrl);
  await page.locator('#pay:enabled').waitFor({ timeout: WAIT_MS });
  await page.click('#pay');
  await page.waitForFunction(() => {
    const state = document.getElementById('status').dataset.state;
    return state !== 'idle' && state !== 'busy';
  }, null, { timeout: WAIT_MS });
  return page.locator('#status').getAttribute('data-state');
}

function ledger() {
  const out = execFileSync('sqlite3', ['-json', path.join(serverDir, 'ledger.db'),
                                       'SELECT CAST(approval AS TEXT) AS approval, CAST(mid AS TEXT) AS mid, ' +
                                       'CAST(method AS TEXT) AS method, CAST(amount AS TEXT) AS amount FROM payments ORDER BY id'],
                           { encoding: 'utf8' });
  return out.trim() ? JSON.parse(out) : [];
}

// zanpay-native processes started for this test's machine root.
function hostsRunning() {
  const found = [];
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (fs.readlinkSync(`/proc/${pid}/exe`) !== path.join(OUT, 'zanpay-native')) continue;
      if (fs.readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0').includes('ZANVEL_ROOT=' + root))
        found.push(pid);
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return found;
}

async function until(condition, what) {
  const end = Date.now() + 10000;
  while (!condition()) {
    if (Date.now() > end) assert.fail('waited in vain for ' + what);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

before(async () => {
  fs.mkdirSync(PICTURES, { recursive: true });
  run('zanpay-server', ['init', serverDir]);
  server = spawn(path.join(OUT, 'zanpay-server'), ['run', serverDir, '--port', '0'],
                 { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: server.stdout });
  const pluginUrl = await new Promise((resolve, reject) => {
    lines.once('line', (line) => {
      const m = /^listening on (\S+\/)$/.exec(line);
      m ? resolve(m[1]) : reject(new Error('zanpay-server said: ' + line));
    });
    server.once('exit', (code) => reject(new Error('zanpay-server exited with ' + code)));
  });
  lines.on('line', () => {}); // the request log is read and dropped
  shopUrl = new URL('/shop/', pluginUrl).href;

  run('zanpay', ['install', '--root', root]);
  run('zanpay', ['trust', '--root', root, 'add', pluginUrl]);
  // The card module: the real one is fetched from the server when it was
  // built; otherwise the test card module stands in, installed beforehand.
  if (!fs.existsSync(path.join(OUT, 'modules', 'ZANcd.dll'))) {
    fs.copyFileSync(path.join(OUT, 'testmodules', 'ZANcd', 'ZANcd.dll'),
                    path.join(root, 'windows', 'system32', 'ZANcd.dll'));
    fs.writeFileSync(path.join(root, 'modules.ini'), '[ZANcd.dll]\nfill=card\n');
    fs.writeFileSync(autoScript, 'dialog 129 click 1000\ndialog 130 click 1\n');
  } else {
    fs.copyFileSync(path.join(path.dirname(new URL(import.meta.url).pathname), 'card.auto'), autoScript);
  }
});

after(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  if (server) {
    server.kill('SIGTERM');
    await new Promise((resolve) => server.exitCode !== null ? resolve() : server.once('exit', resolve));
  }
  if (!process.env.ZAN_KEEP_SCRATCH) fs.rmSync(scratch, { recursive: true, force: true });
});

describe('the demo shop in Chromium', () => {
  let browser;
  let approvedOrder = ''; // the form the page posted for an approved payment
  before(async () => { browser = await launch('main'); });

  test('pressing pay runs the payment window and shows the approval the ledger holds', async (t) => {
    const page = await openPage(t, browser);
    page.on('request', (request) => {
      if (request.url().endsWith('/shop/order')) approvedOrder = request.postData();
    });
    const state = await pressPay(page);
    const text = await page.locator('#status').innerText();
    assert.equal(state, 'approved', text);
    const approval = await page.locator('#approval').innerText();
    assert.match(approval, /^\d{8}$/);
    await page.screenshot({ path: path.join(PICTURES, 'shop-approved.png'), fullPage: true });
    const entries = ledger().filter((entry) => entry.approval === approval);
    assert.equal(entries.length, 1, JSON.stringify(ledger()));
    assert.equal(entries[0].method, 'Card');
    assert.equal(entries[0].amount, '25000');
  });

  test('a payment the server refuses shows the reason and records nothing', async (t) => {
    const page = await openPage(t, browser);
    // The results are altered on their way to the shop, as a forged message would be.
    await page.route('**/shop/order', (route) => {
      const form = new URLSearchParams(route.request().postData());
      form.set('encrypted', form.get('encrypted').replace('RsaKeyNum=1', 'RsaKeyNum=2'));
      route.continue({ postData: form.toString() });
    });
    const before = ledger().length;
    assert.equal(await pressPay(page), 'refused');
    assert.match(await page.locator('#status').innerText(), /결제가 거절되었습니다\.\n사유: \S/);
    assert.equal(ledger().length, before);
  });

  test("the shop's server side refuses what it cannot take and records nothing", async (t) => {
    assert.ok(approvedOrder.includes('encrypted='), 'an approved order was seen');
    const cases = [
      ['product=nothing', 400, /알 수 없는 상품/],
      ['product=mouse&price=1', 400, /형식이 올바르지 않습니다/],      // the price is the shop's own
      ['product=mouse&mid=other', 400, /형식이 올바르지 않습니다/],
      ['product=mouse&product=mouse', 400, /형식이 올바르지 않습니다/],
      ['product=mouse&encrypted=%zz', 400, /형식이 올바르지 않습니다/],
      ['product=mouse', 400, /./],                                       // no results at all
      [approvedOrder, 409, /./],                                         // the same payment again
    ];
    const before = ledger();
    for (const [body, status, reason] of cases) {
      const answer = await fetch(new URL('order', shopUrl), {
        method: 'POST', body, headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      });
      const json = await answer.json();
      assert.equal(answer.status, status, body);
      assert.equal(json.approved, false, body);
      assert.match(json.reason, reason, body);
    }
    assert.deepEqual(ledger(), before);
  });

  test('two tabs paying at once each get an approval of their own', async (t) => {
    const before = ledger().length;
    const pages = [await openPage(t, browser), await openPage(t, browser)];
    const states = await Promise.all(pages.map(pressPay));
    assert.deepEqual(states, ['approved', 'approved']);
    const approvals = await Promise.all(pages.map((page) => page.locator('#approval').innerText()));
    assert.notEqual(approvals[0], approvals[1]);
    const recorded = ledger().slice(before).map((entry) => entry.approval).sort();
    assert.deepEqual(recorded, [...approvals].sort());
  });

  test('each tab has its own payment session', async (t) => {
    const pages = [await openPage(t, browser), await openPage(t, browser)];
    for (const page of pages) await page.goto(shopUrl);
    const call = (page, ...args) => page.evaluate((a) => window.zanvel.MInterface(...a), args);
    for (const [i, page] of pages.entries()) {
      assert.equal(await call(page, 0, 'http://127.0.0.1:9/plugin/'), 'SUCCESS');
      assert.equal(await call(page, 2, 'buyername', i ? '김영희' : '홍길동'), 'SUCCESS');
    }
    assert.equal(await call(pages[0], 3, 'buyername'), '홍길동');
    assert.equal(await call(pages[1], 3, 'buyername'), '김영희');
    // Ending the first tab's payment leaves the second's open.
    assert.equal(await call(pages[0], 1), 'SUCCESS');
    assert.equal(await call(pages[1], 3, 'buyername'), '김영희');
    assert.equal(await call(pages[1], 1), 'SUCCESS');
  });

  test('closing or leaving the page ends its native host', async (t) => {
    const page = await openPage(t, browser);
    await page.goto(shopUrl);
    const open = () => page.evaluate(() => window.zanvel.MInterface(0, 'http://127.0.0.1:9/plugin/'));
    // The hosts of the pages closed before have ended.
    await until(() => hostsRunning().length === 0, 'the hosts of earlier pages to end');
    assert.equal(await open(), 'SUCCESS');
    assert.equal(hostsRunning().length, 1);
    await page.goto(shopUrl + '?again');
    await until(() => hostsRunning().length === 0, 'the host to end after navigation');
    assert.equal(await open(), 'SUCCESS');
    assert.equal(hostsRunning().length, 1);
    await page.close();
    await until(() => hostsRunning().length === 0, 'the host to end after the tab closed');
  });

  test('calls with bad arguments are refused in the page and the session stays usable', async (t) => {
    const page = await openPage(t, browser);
    await page.goto(shopUrl);
    const outcome = await page.evaluate(async () => {
      const answers = [];
      for (const args of [[1.5], ['0'], [2 ** 31]]) {
        try {
          await window.zanvel.MInterface(...args);
          answers.push('resolved');
        } catch (e) {
          answers.push(e.name);
        }
      }
      answers.push(await window.zanvel.MInterface(0, 'http://127.0.0.1:9/plugin/'));
      answers.push(await window.zanvel.MInterface(1));
      return answers;
    });
    assert.deepEqual(outcome, ['TypeError', 'TypeError', 'TypeError', 'SUCCESS', 'SUCCESS']);
  });
});

describe('the demo shop without the payment client', () => {
  test('a browser without the extension shows the missing-extension message', async (t) => {
    const browser = await launch('plain', { extension: false, registered: false });
    const page = await openPage(t, browser);
    await page.goto(shopUrl);
    await page.locator('#pay:enabled').waitFor({ timeout: WAIT_MS });
    assert.equal(await page.locator('#status').getAttribute('data-state'), 'missing-extension');
    await page.click('#pay');
    assert.equal(await page.locator('#status').getAttribute('data-state'), 'missing-extension');
    assert.match(await page.locator('#status').innerText(), /확장 프로그램이 이 브라우저에 설치되어 있지 않습니다/);
    await page.screenshot({ path: path.join(PICTURES, 'shop-no-extension.png'), fullPage: true });
  });

  test('the extension without the native host shows the missing-host message', async (t) => {
    const browser = await launch('unregistered', { extension: true, registered: false });
    const page = await openPage(t, browser);
    const before = ledger().length;
    assert.equal(await pressPay(page), 'missing-host');
    assert.match(await page.locator('#status').innerText(), /zanpay-native/);
    assert.equal(ledger().length, before);
  });
});
