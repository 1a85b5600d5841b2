/*
 * Builds the scripts that list a page's form, focus an input and find a button's centre. Each
 * script first runs the same collecting code, so one number means the same control in all three as
 * long as the page stays the same. Nothing is remembered between runs. Each answer is a string,
 * either JSON or a single word, because the caller accepts no other type.
 */
#include "platform/browser/page_scripts.h"

namespace platform::browser::scripts {
namespace {

// Defines `entries` (page order: inputs, buttons and the texts a form or an
// alert shows) and `controls` (the inputs and buttons alone).
constexpr char kCollect[] = R"JS(
const entries = [];
const quiet = ['label', 'option', 'select', 'script', 'style', 'noscript', 'title', 'template'];
const ownText = e => Array.from(e.childNodes).filter(n => n.nodeType === 3)
    .map(n => n.textContent).join(' ').replace(/\s+/g, ' ').trim();
for (const e of document.body ? document.body.querySelectorAll('*') : []) {
  const tag = e.tagName.toLowerCase();
  if (e.getClientRects().length === 0) continue;
  if (tag === 'input' || tag === 'textarea' || tag === 'button') {
    const type = tag === 'input' ? (e.type || 'text').toLowerCase() : tag;
    if (['hidden', 'checkbox', 'radio', 'file', 'range', 'color'].includes(type)) continue;
    const button = tag === 'button' || ['submit', 'button', 'reset', 'image'].includes(type);
    entries.push({element: e, kind: button ? 'button' : 'input', type: type});
  } else if (!quiet.includes(tag) && !e.closest('button, label') &&
             (e.closest('form') || e.closest('[role=alert]'))) {
    const text = ownText(e);
    if (text) entries.push({element: e, kind: 'text', type: '', text: text});
  }
}
const controls = entries.filter(c => c.kind !== 'text');
)JS";

// The function keeps the constants out of the page's global scope, where a second run would fail
// on declaring them again. The body must return its answer.
std::string Wrapped(const std::string& body) { return "(() => {" + std::string(kCollect) + body + "})()"; }

}  // namespace

// Lists `entries`, texts included, while the other scripts count `controls`. For an input, a text
// and a button, the button is third in this list but has number 2. Password values are blanked
// inside the page, so they do not reach the pipe.
std::string ListControls() {
  return Wrapped(R"JS(
return JSON.stringify(entries.map(c => {
  const e = c.element;
  if (c.kind === 'text') return {kind: 'text', type: '', name: '', value: '', label: c.text};
  if (c.kind === 'button') {
    const label = e.tagName.toLowerCase() === 'button' ? e.textContent
        : (e.value || e.alt || (c.type === 'submit' ? 'Submit' : ''));
    return {kind: 'button', type: c.type, name: e.name || '', value: '', label: label.trim()};
  }
  return {kind: 'input', type: c.type, name: e.name || e.id || '',
          value: c.type === 'password' ? '' : e.value, label: ''};
}));
)JS");
}

// Number 1 is controls[0]. Number 0 or one past the end finds nothing and gives 'none'.
std::string FocusInput(std::size_t number) {
  return Wrapped("const c = controls[" + std::to_string(number) + " - 1];" + R"JS(
if (!c) return 'none';
if (c.kind !== 'input') return 'button';
c.element.scrollIntoView({block: 'center', inline: 'center'});
c.element.focus();
if (c.element.select) c.element.select();
return 'ok';
)JS");
}

// Scrolls before measuring, because the click needs viewport coordinates and these change with
// scrolling. A button at left 100, top 40, 80 wide and 20 high gives x 140 and y 50.
std::string LocateButton(std::size_t number) {
  return Wrapped("const c = controls[" + std::to_string(number) + " - 1];" + R"JS(
if (!c) return 'none';
if (c.kind !== 'button') return 'input';
c.element.scrollIntoView({block: 'center', inline: 'center'});
const r = c.element.getBoundingClientRect();
return JSON.stringify({x: r.left + r.width / 2, y: r.top + r.height / 2});
)JS");
}

}  // namespace platform::browser::scripts
