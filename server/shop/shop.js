// The demo shop's page script: pays for the product through the zanvel
// extension (window.zanvel.MInterface), then hands the results to the shop's
// own server side (POST order), which has the payment server approve them.
//
// The order of calls is the one every merchant page follows: command 0 with
// the payment server's plug-in address, command 2 for each key of the
// merchant's request, command 4 (the payment window), command 3 for each
// result, command 1 to end the payment.
'use strict';

const TEXT = {
  loading: '불러오는 중',
  won: (amount) => Number(amount).toLocaleString('ko-KR') + '원',
  missingExtension:
    '잔벨 결제 확장 프로그램이 이 브라우저에 설치되어 있지 않습니다.\n' +
    '확장 프로그램을 설치한 뒤 이 페이지를 새로 고쳐 주십시오.',
  missingHost:
    '잔벨 결제 프로그램(zanpay-native)이 이 컴퓨터에 설치되어 있지 않습니다.\n' +
    '"zanpay install --browser chromium" 으로 설치한 뒤 다시 결제해 주십시오.',
  hostClosed: '결제 프로그램이 응답 없이 종료되었습니다. 다시 결제해 주십시오.',
  opening: '결제 창을 여는 중입니다. 결제 창에서 결제를 마쳐 주십시오.',
  notOpened: '결제를 시작하지 못했습니다. 잠시 뒤 다시 시도해 주십시오.',
  cancelled: '결제가 취소되었거나 완료되지 않았습니다.',
  approving: '결제 승인을 요청하는 중입니다.',
  approved: '결제가 승인되었습니다.',
  approvalNumber: '승인번호',
  refused: '결제가 거절되었습니다.',
  reason: '사유',
  shopDown: '상점 서버에 연결하지 못했습니다. 잠시 뒤 다시 시도해 주십시오.',
};

const statusBox = document.getElementById('status');
const payButton = document.getElementById('pay');
let checkout = null;

function show(state, text, approval) {
  statusBox.dataset.state = state;
  statusBox.textContent = text;
  if (approval) {
    const line = document.createElement('div');
    line.append(TEXT.approvalNumber + ' ');
    const number = document.createElement('span');
    number.id = 'approval';
    number.textContent = approval;
    line.append(number);
    statusBox.append(line);
  }
}

// A failure of the payment road, with the state the page shows for it.
class PayFailure extends Error {
  constructor(state, text) {
    super(text);
    this.state = state;
  }
}

function failureOf(error) {
  if (error instanceof PayFailure) return error;
  if (error && error.code === 'host-missing') return new PayFailure('missing-host', TEXT.missingHost);
  if (error && error.code === 'host-closed') return new PayFailure('failed', TEXT.hostClosed);
  return new PayFailure('failed', TEXT.notOpened + (error && error.message ? '\n(' + error.message + ')' : ''));
}

async function loadCheckout() {
  const product = document.getElementById('product').dataset.product;
  const answer = await fetch('checkout?product=' + encodeURIComponent(product));
  if (!answer.ok) throw new PayFailure('failed', TEXT.shopDown);
  return answer.json();
}

// Runs the payment in the buyer's client and answers the results, or throws.
async function runPayment(call) {
  if ((await call(0, checkout.pluginUrl)) !== 'SUCCESS') throw new PayFailure('failed', TEXT.notOpened);
  try {
    for (const [key, value] of checkout.request) await call(2, key, value);
    if ((await call(4)) !== 'SUCCESS') throw new PayFailure('cancelled', TEXT.cancelled);
    const results = new URLSearchParams({ product: checkout.product });
    for (const key of checkout.results) results.append(key, await call(3, key));
    return results;
  } finally {
    await call(1).catch(() => {});
  }
}

async function approve(results) {
  let answer;
  try {
    answer = await fetch('order', { method: 'POST', body: results });
  } catch (e) {
    throw new PayFailure('failed', TEXT.shopDown);
  }
  const body = await answer.json().catch(() => null);
  if (!body) throw new PayFailure('failed', TEXT.shopDown);
  return body;
}

async function pay() {
  if (!window.zanvel) {
    show('missing-extension', TEXT.missingExtension);
    return;
  }
  payButton.disabled = true;
  show('busy', TEXT.opening);
  try {
    const results = await runPayment(window.zanvel.MInterface);
    show('busy', TEXT.approving);
    const answer = await approve(results);
    if (answer.approved)
      show('approved', TEXT.approved + ' (' + TEXT.won(answer.amount) + ')', answer.approval);
    else
      show('refused', TEXT.refused + '\n' + TEXT.reason + ': ' + answer.reason);
  } catch (error) {
    const failure = failureOf(error);
    show(failure.state, failure.message);
  } finally {
    payButton.disabled = false;
  }
}

async function start() {
  payButton.addEventListener('click', pay);
  if (!window.zanvel) show('missing-extension', TEXT.missingExtension);
  try {
    checkout = await loadCheckout();
    document.getElementById('goodname').textContent = checkout.goodname;
    document.getElementById('price').textContent = TEXT.won(checkout.price);
    payButton.disabled = false;
  } catch (error) {
    show('failed', TEXT.shopDown);
  }
}

start();
