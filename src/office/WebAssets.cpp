/*
 * Serves the fleet site's style sheet and script from strings built into the program, each under
 * one fixed path. The script adds a Clear button only to filter forms that have a q field;
 * clearing empties the field and submits the form, and a field that already holds text gets the
 * focus.
 */
#include "office/WebAssets.h"

namespace office {

namespace {

// The skip link stays off screen until it has focus; the fleet table right-aligns its second to
// fourth columns; below 40rem wide the padding shrinks and header cells may wrap.
const char kStyle[] = R"css(
body { font: 16px/1.45 "DejaVu Sans", system-ui, sans-serif; margin: 0; color: #1b1f24;
  background: #fff; }
main { padding: 0 1rem 2rem; max-width: 80rem; }
h1 { font-size: 1.5rem; margin: 1rem 0; }
h2 { font-size: 1.2rem; }
a { color: #0b4f9c; }
a:focus, button:focus, input:focus, select:focus { outline: 3px solid #f5a623; outline-offset: 2px; }
.skip { position: absolute; left: -999px; }
.skip:focus { left: 1rem; top: 0.5rem; background: #fff; padding: 0.25rem; }
nav[aria-label="Main"] { display: flex; flex-wrap: wrap; gap: 1rem; align-items: center;
  background: #12355b; color: #fff; padding: 0.5rem 1rem; }
nav[aria-label="Main"] a { color: #fff; }
.signout { margin-left: auto; display: flex; gap: 0.5rem; align-items: center; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; min-width: 100%; }
caption { text-align: left; font-weight: bold; padding: 0.5rem 0; }
th, td { border-bottom: 1px solid #c8ced6; padding: 0.4rem 0.6rem; text-align: left;
  vertical-align: top; }
thead th { background: #eef1f5; white-space: nowrap; }
thead th a { color: inherit; }
.fleet td:nth-child(2), .fleet td:nth-child(3), .fleet td:nth-child(4) { text-align: right; }
.warn, .problem { color: #a4161a; font-weight: bold; }
.filter, .search, .signin { margin: 1rem 0; }
input, select, button { font: inherit; padding: 0.3rem 0.5rem; }
.pager a { margin-left: 1rem; }
.chart svg { width: 100%; max-width: 40rem; height: auto; }
.chart .axis { stroke: #5f6b7a; }
.chart .line { fill: none; stroke: #0b4f9c; stroke-width: 2; }
.chart text { font-size: 12px; fill: #1b1f24; }
@media (max-width: 40rem) {
  main { padding: 0 0.5rem 1rem; }
  th, td { padding: 0.3rem; }
  thead th { white-space: normal; }
  .signout { margin-left: 0; }
}
)css";

// A "Clear" button beside each filter, and the focus back in a filter that was just used.
const char kScript[] = R"js("use strict";
document.addEventListener("DOMContentLoaded", function () {
  document.querySelectorAll("form.filter").forEach(function (form) {
    var field = form.querySelector("input[name=q]");
    if (!field) return;
    var clear = document.createElement("button");
    clear.type = "button";
    clear.textContent = "Clear";
    clear.addEventListener("click", function () { field.value = ""; form.submit(); });
    form.appendChild(clear);
    if (field.value !== "") field.focus();
  });
});
)js";

// Answers 200 with the given content type, the text up to its terminating nul, and no extra
// headers.
HttpResponse asset(const QByteArray& type, const char* text) {
    return {200, type, QByteArray(text), {}};
}

} // namespace

// Only these two exact paths match; any other path gives nothing.
std::optional<HttpResponse> webAsset(const QByteArray& path) {
    if (path == "/static/office.css")
        return asset("text/css; charset=utf-8", kStyle);
    if (path == "/static/office.js")
        return asset("text/javascript; charset=utf-8", kScript);
    return std::nullopt;
}

} // namespace office
