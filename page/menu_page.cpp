/*
 * Renders a menu's states as one standalone HTML page: buttons for the keys, a console log and the
 * picture of the maps, all driven by an inline script. dataOf turns the MenuStates into JSON
 * holding the keys, and for each state one step per key with the next state, the console lines as
 * coloured runs, and the map and point to mark. renderPage embeds that JSON in a JSON script
 * element, which the page script parses. The content security policy lets the style and the
 * scripts run only because each carries content.nonce.
 */
#include "page/menu_page.h"

#include <cstdio>

#include "check/menu_states.h"
#include "console/colour_codes.h"
#include "console/key_names.h"
#include "picture/menu_picture.h"

namespace {

// The runs of `line` in the game's colours, as JSON: [[COLOUR,"TEXT"],...],
// the console's white before the first code.
std::string runsOf(const std::string& line) {
    std::string runs, text;
    // The colour starts at 7, so text before any code gets class c7.
    int colour = 7;
    // A run is added only when there is text, so a leading code or two codes in a row add no empty
    // run.
    const auto flush = [&] {
        if (!text.empty()) runs += (runs.empty() ? "[" : ",[") + std::to_string(colour) + "," + jsonText(text) + "]";
        text.clear();
    };
    for (std::size_t at = 0; at < line.size();) {
        // A negative result means no code starts at this byte; otherwise the code takes two bytes.
        // A line of "ab", then a code 3, then "c" gives [[7,"ab"],[3,"c"]].
        const int code = gameColourAt(line, at);
        if (code < 0) {
            text += line[at++];
            continue;
        }
        flush();
        colour = code;
        at += 2;
    }
    // Flushes the trailing text; an empty line gives "[]".
    flush();
    return "[" + runs + "]";
}

// unshown becomes -1, which the script's mark reads as nothing to mark.
std::string indexOf(std::size_t index) { return index == MenuTrial::unshown ? "-1" : std::to_string(index); }

// The menu's keys and steps as the page's script reads them.
std::string dataOf(const MenuStates& states) {
    std::string data = "{\"keys\":[";
    for (std::size_t k = 0; k < states.keys.size(); ++k) {
        const MenuKey& key = states.keys[k];
        // name is shown on the button, what is its caption, and game is compared with gameKey of a
        // pressed browser key.
        data += std::string(k == 0 ? "" : ",") + "{\"name\":" + jsonText(key.name) + ",\"what\":" + jsonText(key.what) +
                ",\"game\":" + jsonText(keyOf(key.key)) + "}";
    }
    data += "],\"steps\":[";
    // steps[s][k] is what pressing key k in state s does: [next state, lines, map, point], the
    // order in which press reads step[0] to step[3].
    for (std::size_t s = 0; s < states.steps.size(); ++s) {
        data += s == 0 ? "[" : ",\n[";
        for (std::size_t k = 0; k < states.steps[s].size(); ++k) {
            const MenuStep& step = states.steps[s][k];
            data += std::string(k == 0 ? "" : ",") + "[" + std::to_string(step.to) + ",[";
            for (std::size_t l = 0; l < step.lines.size(); ++l) data += (l == 0 ? "" : ",") + runsOf(step.lines[l]);
            data += "]," + indexOf(step.map) + "," + indexOf(step.point) + "]";
        }
        data += "]";
    }
    return data + "]}";
}

// The picture without its XML declaration, as a page holds it.
std::string inlinePicture(const std::string& picture) {
    const std::string start = "<svg";
    // Drops everything before the first "<svg"; a picture with none is returned whole.
    const std::size_t at = picture.find(start);
    return at == std::string::npos ? picture : picture.substr(at);
}

// The classes c0 to c7 match the colours runsOf gives, and the aria-current rules highlight the
// map panel and the dot that the script's mark sets.
const char* const style = R"(
:root { color-scheme: light dark; --ink: #1a1a1a; --paper: #fdfdfd; --line: #c8c8c8; --accent: #0b57d0; }
@media (prefers-color-scheme: dark) { :root { --ink: #e8e8e8; --paper: #16181c; --line: #454a52; --accent: #8ab4f8; } }
body { margin: 0; font: 16px/1.45 system-ui, sans-serif; color: var(--ink); background: var(--paper); }
header, main { max-width: 1280px; margin: 0 auto; padding: 0 16px; }
h1 { font-size: 1.4em; margin: 16px 0 4px; overflow-wrap: anywhere; }
header p { margin: 0 0 12px; opacity: 0.8; }
#play { display: flex; flex-wrap: wrap; gap: 12px; align-items: flex-start; }
#buttons { display: flex; flex-wrap: wrap; gap: 8px; flex: 1 1 100%; }
button { font: inherit; padding: 6px 12px; border: 1px solid var(--line); border-radius: 6px; background: transparent;
         color: inherit; cursor: pointer; }
button:focus-visible, #console:focus-visible { outline: 3px solid var(--accent); outline-offset: 2px; }
kbd { font: 0.9em ui-monospace, monospace; border: 1px solid var(--line); border-radius: 4px; padding: 0 4px; }
#console { flex: 1 1 100%; box-sizing: border-box; height: 12em; overflow-y: auto; margin: 0; padding: 8px 12px;
           background: #101010; color: #fff; font: 15px/1.4 ui-monospace, monospace; border-radius: 6px;
           white-space: pre-wrap; overflow-wrap: anywhere; }
#console .key { color: #9a9a9a; }
.c0 { color: #8c8c8c; } .c1 { color: #ff5f56; } .c2 { color: #4ee44e; } .c3 { color: #ffe14d; }
.c4 { color: #6f8cff; } .c5 { color: #4de1ff; } .c6 { color: #ff6bf0; } .c7 { color: #ffffff; }
#maps { margin: 16px 0; overflow-x: auto; }
#maps svg { max-width: 100%; height: auto; border-radius: 6px; }
.panel[aria-current="true"] rect.plot { stroke: #0b57d0; stroke-width: 3; }
.dot[aria-current="true"], .far[aria-current="true"] { stroke: #0b57d0; stroke-width: 5; }
)";

// The script starts in state 0. A click, or a key whose game name matches a menu key, calls press,
// which appends that step's lines to the console, moves to the next state and marks the map
// "map-N" and the dot whose data-points list holds the point. Keys held with modifiers are
// ignored, and Enter or Space on a focused button is left to the button, so it is not pressed
// twice.
const char* const script = R"(
"use strict";
const data = JSON.parse(document.getElementById("menu-data").textContent);
const consoleLines = document.getElementById("console");
let state = 0;
let shownMap = null, shownPoint = null;
// The browser's key, as the game names it (the game's names in lower case;
// the keys it numbers below 128 as their characters).
const named = { ArrowUp: "uparrow", ArrowDown: "downarrow", ArrowLeft: "leftarrow", ArrowRight: "rightarrow",
  Home: "home", End: "end", PageUp: "pgup", PageDown: "pgdn", Insert: "ins", Delete: "del", Enter: "\r",
  Tab: "\t", Escape: "\u001b", Backspace: "\u007f", " ": " ", Shift: "shift", Control: "ctrl", Alt: "alt",
  Pause: "pause" };
const keypad = { Numpad0: "kp_ins", Numpad1: "kp_end", Numpad2: "kp_downarrow", Numpad3: "kp_pgdn",
  Numpad4: "kp_leftarrow", Numpad5: "kp_5", Numpad6: "kp_rightarrow", Numpad7: "kp_home", Numpad8: "kp_uparrow",
  Numpad9: "kp_pgup", NumpadEnter: "kp_enter", NumpadAdd: "kp_plus", NumpadSubtract: "kp_minus",
  NumpadMultiply: "kp_star", NumpadDivide: "kp_slash", NumpadDecimal: "kp_del", NumLock: "kp_numlock" };
function gameKey(event) {
  if (event.code in keypad) return keypad[event.code];
  if (/^F[0-9]+$/.test(event.key)) return event.key.toLowerCase();
  if (event.key in named) return named[event.key];
  return event.key.length === 1 ? event.key.toLowerCase() : "";
}
function mark(map, point) {
  if (shownMap) shownMap.removeAttribute("aria-current");
  if (shownPoint) shownPoint.removeAttribute("aria-current");
  shownMap = map < 0 ? null : document.getElementById("map-" + map);
  shownPoint = null;
  if (shownMap) {
    shownMap.setAttribute("aria-current", "true");
    for (const dot of shownMap.querySelectorAll("[data-points]"))
      if (point >= 0 && dot.getAttribute("data-points").split(" ").includes(String(point))) shownPoint = dot;
  }
  if (shownPoint) shownPoint.setAttribute("aria-current", "true");
}
function press(k) {
  const step = data.steps[state][k];
  for (const runs of step[1]) {
    const line = document.createElement("div");
    const key = document.createElement("span");
    key.className = "key";
    key.textContent = data.keys[k].name + ": ";
    const text = document.createElement("span");
    text.className = "text";
    for (const [colour, part] of runs) {
      const run = document.createElement("span");
      run.className = "c" + colour;
      run.textContent = part;
      text.appendChild(run);
    }
    line.append(key, text);
    consoleLines.appendChild(line);
  }
  consoleLines.scrollTop = consoleLines.scrollHeight;
  state = step[0];
  mark(step[2], step[3]);
}
const buttons = document.getElementById("buttons");
data.keys.forEach((key, k) => {
  const button = document.createElement("button");
  button.type = "button";
  const name = document.createElement("kbd");
  name.textContent = key.name;
  button.append(name, " " + key.what);
  button.addEventListener("click", () => press(k));
  buttons.appendChild(button);
});
document.addEventListener("keydown", (event) => {
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  if (event.target instanceof HTMLButtonElement && (event.key === "Enter" || event.key === " ")) return;
  const game = gameKey(event);
  const k = data.keys.findIndex((key) => key.game === game);
  if (k < 0) return;
  event.preventDefault();
  press(k);
});
)";

}  // namespace

std::string jsonText(const std::string& text) {
    // Escapes the text that validText returns, not the raw input.
    const std::string valid = validText(text);
    std::string json = "\"";
    for (const char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes, DEL, the quote, the backslash and the markup characters are escaped, so
        // no text in the JSON can end the script element that holds it. Bytes from 0x80 up pass
        // through unchanged.
        if (byte < 0x20 || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\'' || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string renderPage(const PageContent& content, const MenuStates& states) {
    // The nonce is quoted as a policy source; the style and both scripts must carry the same
    // nonce, or the policy blocks them.
    const std::string nonce = "'nonce-" + content.nonce + "'";
    const std::string title = xmlText(content.title);
    // No keys means a console dump: the heading and text change, and the buttons div stays empty.
    const std::string heading = (states.keys.empty() ? "The points of " : "The teleport menu of ") + title;
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src " + nonce +
            "; style-src " + nonce + "; img-src data:; base-uri 'none'; form-action 'none'\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + heading + "</title>\n";
    page += "<style nonce=\"" + content.nonce + "\">" + style + "</style>\n</head>\n<body>\n<header>\n";
    page += "<h1>" + heading + "</h1>\n";
    page += "<p>Made from " + title + " by Telvorin on " + xmlText(content.written) + ".";
    if (!states.keys.empty()) page += " Press the menu's keys on this page, or its buttons, to see what the game's console shows.";
    page += "</p>\n";
    page += "</header>\n<main>\n<section id=\"play\" aria-label=\"The menu's keys and the game's console\">\n";
    if (states.keys.empty())
        page += "<p>This file is a console dump: it holds points and no menu, so there are no keys to press. Put its "
                "points into a source file with telvorin " + title + " --into SOURCE --map MAP.</p>\n";
    page += "<div id=\"buttons\" role=\"group\" aria-label=\"The menu's keys\"></div>\n";
    page += "<div id=\"console\" role=\"log\" aria-live=\"polite\" aria-label=\"The game's console\" tabindex=\"0\"></div>\n";
    page += "</section>\n<section id=\"maps\" aria-label=\"The maps and their points, seen from above\">\n";
    // The picture goes inline with its XML declaration removed.
    page += inlinePicture(content.picture);
    page += "</section>\n</main>\n";
    // The data element and the buttons and console divs come before the script, so the script
    // finds them by id when it runs.
    page += "<script type=\"application/json\" id=\"menu-data\" nonce=\"" + content.nonce + "\">" + dataOf(states) +
            "</script>\n";
    page += "<script nonce=\"" + content.nonce + "\">" + script + "</script>\n</body>\n</html>\n";
    return page;
}
