#!/usr/bin/env python3
"""Draws the interface art of resources/ui/art as SVG files, and its sidecar sprites.json.

The SVGs are committed; the build only rasterises them (rsvg-convert) and packs them
(rimeholt-atlas), so this script runs by hand after a change of look:

    python3 src/tools/atlas/draw_art.py resources/ui/art

Sizes are pixels at the interface's reference resolution (1080x1920 portrait). Pictures meant
to be coloured by the interface are drawn white with light grey shading and listed under
"tint" in the sidecar; the others carry their own colours.
"""

import json
import math
import os
import sys

NAVY = "#1d3a6e"
SHADOW = "#0e2247"

sprites = {}   # name -> svg text
borders = {}   # name -> (left, bottom, right, top)
tinted = []


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>\n{defs}</defs>\n{body}</svg>\n')


def add(name, w, h, body, defs="", border=None, tint=False):
    sprites[name] = svg(w, h, body, defs)
    if border:
        borders[name] = border
    if tint:
        tinted.append(name)


def blur(fid, sd):
    return (f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>\n')


def vgrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>\n'


def rgrad(gid, stops, cx=0.4, cy=0.35, r=0.7):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>\n'


def rrect(x, y, w, h, r, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" {extra}/>\n'


def star_path(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def polygon(cx, cy, r, n, turn=-90):
    pts = []
    for i in range(n):
        a = math.radians(turn + i * 360 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def gear_path(cx, cy, outer, inner, hole, teeth=8):
    pts = []
    step = 360 / teeth
    for i in range(teeth):
        base = i * step
        for a, r in ((base - step * 0.22, outer), (base + step * 0.22, outer),
                     (base + step * 0.32, inner), (base + step * 0.68, inner)):
            t = math.radians(a)
            pts.append(f"{cx + r * math.cos(t):.2f},{cy + r * math.sin(t):.2f}")
    d = "M" + " L".join(pts) + " Z"
    d += f" M{cx + hole},{cy} A{hole},{hole} 0 1 0 {cx - hole},{cy} A{hole},{hole} 0 1 0 {cx + hole},{cy} Z"
    return d


# ---------------------------------------------------------------------------------------------
# Buttons: a base (the body seen below the cap) and a cap (the face that sinks when pressed),
# the same size so that they overlay; and each pair flattened into one for plain buttons.

def button(name, width, face_h, radius, lip=16, margin=8):
    h = margin + face_h + lip + margin + 4
    w = width
    fw = w - 2 * margin
    defs = (blur("s", 4)
            + vgrad("b", [(0, "#c9d3e0"), (1, "#97a8bd")])
            + vgrad("c", [(0, "#ffffff"), (0.6, "#f6f9fc"), (1, "#e3eaf2")]))
    base = (rrect(margin, margin + lip + 5, fw, face_h, radius, f'fill="{SHADOW}" opacity="0.28" filter="url(#s)"')
            + rrect(margin, margin + lip, fw, face_h, radius, 'fill="url(#b)"'))
    cap = (rrect(margin, margin, fw, face_h, radius, 'fill="url(#c)"')
           + rrect(margin + 1.5, margin + 1.5, fw - 3, face_h - 3, radius - 1.5,
                   'fill="none" stroke="#ffffff" stroke-width="3" opacity="0.9"')
           + rrect(margin, margin, fw, face_h, radius, 'fill="none" stroke="#cdd7e3" stroke-width="2"'))
    top = margin + radius
    bottom = h - (margin + face_h - radius)
    side = margin + radius
    border = (side, bottom, side, top)
    add(name + "_base", w, h, base, defs, border, tint=True)
    add(name + "_cap", w, h, cap, defs, border, tint=True)
    add(name, w, h, base + cap, defs, border, tint=True)


button("button_round", 160, 128, 44)
button("button_pill", 240, 112, 52)


# ---------------------------------------------------------------------------------------------
# Panels, cards, rows, the dialog frame.

def panel(name, w, h, margin_x, margin_top, radius, shadow_sd, shadow_dy, shadow_op, tint=True):
    bw, bh = w - 2 * margin_x, h - margin_top - (margin_x + 4)
    defs = blur("s", shadow_sd) + vgrad("f", [(0, "#ffffff"), (1, "#eef3f9")])
    body = (rrect(margin_x, margin_top + shadow_dy, bw, bh, radius, f'fill="{SHADOW}" opacity="{shadow_op}" filter="url(#s)"')
            + rrect(margin_x, margin_top, bw, bh, radius, 'fill="url(#f)"')
            + rrect(margin_x + 1, margin_top + 1, bw - 2, bh - 2, radius - 1, 'fill="none" stroke="#dbe4ef" stroke-width="2"'))
    border = (margin_x + radius, h - (margin_top + bh - radius), margin_x + radius, margin_top + radius)
    add(name, w, h, body, defs, border, tint=tint)


panel("panel", 128, 128, 12, 8, 32, 5, 5, 0.30)
panel("card", 96, 96, 8, 6, 20, 3, 3, 0.25)
panel("row", 128, 72, 8, 6, 22, 2.5, 3, 0.22)


def dialog_frame():
    w = h = 192
    m, top, r = 12, 16, 44
    bw, bh = w - 2 * m, h - top - m - 4
    defs = (blur("s", 5) + vgrad("rim", [(0, "#7fd0ff"), (1, "#3b8fe0")])
            + vgrad("in", [(0, "#ffffff"), (1, "#edf5fc")]))
    body = (rrect(m, top + 6, bw, bh, r, f'fill="{SHADOW}" opacity="0.32" filter="url(#s)"')
            + rrect(m, top, bw, bh, r, f'fill="url(#rim)" stroke="{NAVY}" stroke-width="4"')
            + rrect(m + 5, top + 4, bw - 10, bh / 2, r - 6, 'fill="#ffffff" opacity="0.18"')
            + rrect(m + 16, top + 16, bw - 32, bh - 32, r - 16, 'fill="#2a6fb8" opacity="0.5"')
            + rrect(m + 16, top + 18, bw - 32, bh - 34, r - 16, 'fill="url(#in)"')
            + f'<clipPath id="rimclip"><rect x="{m}" y="{top}" width="{bw}" height="{bh}" rx="{r}"/></clipPath>\n'
            + f'<path d="M0,0 H{w} V{top + 12} C{w - 20},{top + 12} {w - 26},{top + 26} {w - 34},{top + 26} '
              f'C{w - 42},{top + 26} {w - 42},{top + 12} {w - 56},{top + 12} H56 C44,{top + 12} 42,{top + 30} 34,{top + 30} '
              f'C26,{top + 30} 24,{top + 12} 0,{top + 12} Z" fill="#ffffff" stroke="#b8dcf5" stroke-width="3" clip-path="url(#rimclip)"/>\n'
            + rrect(m, top, bw, bh, r, f'fill="none" stroke="{NAVY}" stroke-width="4"'))
    border = (m + r + 4, h - (top + bh - r) + 4, m + r + 4, top + r + 8)
    add("dialog_frame", w, h, body, defs, border)


dialog_frame()


# ---------------------------------------------------------------------------------------------
# Gauge, shapes for fills, markers.

def gauge():
    w, h = 96, 44
    defs = vgrad("bg", [(0, "#0e2247"), (1, "#27467a")]) + vgrad("fill", [(0, "#ffffff"), (0.55, "#f4f7fb"), (1, "#d5dfeb")])
    bg = (rrect(2, 2, w - 4, h - 4, 18, 'fill="url(#bg)" opacity="0.6"')
          + rrect(2, 2, w - 4, h - 4, 18, 'fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"'))
    fill = (rrect(6, 6, w - 12, h - 12, 14, 'fill="url(#fill)"')
            + rrect(14, 10, w - 28, 7, 3.5, 'fill="#ffffff"'))
    add("gauge_bg", w, h, bg, defs, (20, 20, 20, 20))
    add("gauge_fill", w, h, fill, defs, (20, 20, 20, 20), tint=True)


gauge()

add("circle", 128, 128, '<circle cx="64" cy="64" r="62" fill="#ffffff"/>\n', tint=True)
add("ring", 128, 128, '<circle cx="64" cy="64" r="55" fill="none" stroke="#ffffff" stroke-width="14"/>\n', tint=True)
add("badge_dot", 48, 48,
    '<circle cx="24" cy="25" r="20" fill="#0e2247" opacity="0.25"/>\n'
    '<circle cx="24" cy="23" r="20" fill="#ffffff"/>\n'
    '<circle cx="24" cy="23" r="15" fill="url(#r)"/>\n'
    '<ellipse cx="20" cy="17" rx="6" ry="4" fill="#ffffff" opacity="0.6"/>\n',
    rgrad("r", [(0, "#ff8a95"), (1, "#e8283f")]))
add("pointer", 64, 64,
    '<path d="M32,10 L54,50 L10,50 Z" fill="url(#g)" stroke="url(#g)" stroke-width="10" stroke-linejoin="round"/>\n',
    vgrad("g", [(0, "#ffffff"), (1, "#e6ecf4")]), tint=True)


# ---------------------------------------------------------------------------------------------
# White icons for tinting, 128x128 with a little room for a soft edge.

ICON_DEFS = vgrad("w", [(0, "#ffffff"), (1, "#e4eaf2")])


def stroke(d, width=20, fill="none"):
    return (f'<path d="{d}" fill="{fill}" stroke="url(#w)" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def solid(d, extra=""):
    return f'<path d="{d}" fill="url(#w)" {extra}/>\n'


def icon(name, body):
    add(name, 128, 128, body, ICON_DEFS, tint=True)


icon("icon_play", '<path d="M44,28 L98,64 L44,100 Z" fill="url(#w)" stroke="url(#w)" stroke-width="16" stroke-linejoin="round"/>\n')
icon("icon_settings", solid(gear_path(64, 64, 54, 42, 17), 'fill-rule="evenodd"'))
icon("icon_close", stroke("M34,34 L94,94 M94,34 L34,94", 24))
icon("icon_back", stroke("M52,30 L22,58 L52,86 M24,58 H78 C96,58 106,70 106,84 C106,98 96,106 80,106 H66", 20))
icon("icon_arrow_left", stroke("M78,24 L38,64 L78,104", 24))
icon("icon_arrow_right", stroke("M50,24 L90,64 L50,104", 24))
PHONE = (rrect(44, 20, 40, 88, 10, 'fill="none" stroke="url(#w)" stroke-width="10"')
         + '<circle cx="64" cy="94" r="5" fill="url(#w)"/>\n')
icon("icon_vibration_on", PHONE + stroke("M28,44 L20,54 L28,64 L20,74 L28,84 M100,44 L108,54 L100,64 L108,74 L100,84", 8))
icon("icon_vibration_off", PHONE + stroke("M22,22 L106,106", 12))
SPEAKER = solid("M18,50 H38 L66,24 V104 L38,78 H18 Z", 'stroke="url(#w)" stroke-width="8" stroke-linejoin="round"')
icon("icon_sound_on", SPEAKER + stroke("M82,46 C90,54 90,74 82,82 M94,32 C110,48 110,80 94,96", 10))
icon("icon_sound_off", SPEAKER + stroke("M84,48 L112,80 M112,48 L84,80", 11))
icon("icon_skin", stroke("M52,36 C52,24 76,22 76,36 C76,44 64,46 64,56 L112,92 C116,96 114,102 108,102 H20 "
                         "C14,102 12,96 16,92 L64,56", 10))
icon("icon_lock", stroke("M42,60 V44 C42,18 86,18 86,44 V60", 14)
     + solid("M30,58 H98 Q106,58 106,66 V106 Q106,114 98,114 H30 Q22,114 22,106 V66 Q22,58 30,58 Z "
             "M64,74 A9,9 0 1 0 64.01,74 Z M60,88 H68 V102 H60 Z", 'fill-rule="evenodd"'))
icon("icon_check", stroke("M24,66 L52,94 L104,36", 24))
icon("icon_video", rrect(14, 34, 70, 60, 14, 'fill="url(#w)"') + solid("M88,56 L114,40 V88 L88,72 Z",
     'stroke="url(#w)" stroke-width="6" stroke-linejoin="round"'))
icon("icon_snowflake", stroke("M64,14 V114 M20.7,39 L107.3,89 M20.7,89 L107.3,39 "
                              "M52,20 L64,32 L76,20 M52,108 L64,96 L76,108 "
                              "M22,54 L38,50 L34,34 M94,94 L90,78 L106,74 "
                              "M22,74 L38,78 L34,94 M94,34 L90,50 L106,54", 9))
icon("icon_home", stroke("M20,60 L64,22 L108,60", 14) + solid("M32,58 L64,32 L96,58 V104 Q96,110 90,110 H74 V82 H54 V110 H38 Q32,110 32,104 Z"))


icon("icon_edit", '<g transform="rotate(45 64 64)">'
     + rrect(50, 8, 28, 82, 8, 'fill="url(#w)"')
     + '<path d="M50,96 H78 L64,122 Z" fill="url(#w)" stroke="url(#w)" stroke-width="6" stroke-linejoin="round"/>\n'
     + '<path d="M50,26 H78" stroke="#c9d3df" stroke-width="4"/></g>\n')
# A pointing hand for the tutorial hints: the finger up, the others curled into the palm.
icon("icon_hand", rrect(46, 10, 24, 70, 12, 'fill="url(#w)"')
     + solid("M38,62 C38,56 46,54 50,58 V52 H100 C106,52 110,58 110,66 V92 C110,108 98,120 82,120 H64 "
             "C50,120 42,112 36,102 L20,76 C16,68 24,62 30,66 L38,74 Z")
     + '<path d="M70,60 V76 M86,60 V78 M100,62 V78" stroke="#c9d3df" stroke-width="4" stroke-linecap="round"/>\n')


def ribbon():
    w, h = 256, 96
    defs = blur("s", 3) + vgrad("band", [(0, "#ffffff"), (1, "#e3eaf2")])
    tail = "M10,30 H64 V88 H10 L26,59 Z"
    body = (f'<path d="{tail}" fill="#b7c3d3" stroke="#9aaabf" stroke-width="2" stroke-linejoin="round"/>\n'
            f'<path d="{tail}" transform="translate({w},0) scale(-1,1)" fill="#b7c3d3" stroke="#9aaabf" stroke-width="2" stroke-linejoin="round"/>\n'
            '<path d="M48,80 L64,88 V80 Z" fill="#8797ad"/>\n'
            f'<path d="M{w - 48},80 L{w - 64},88 V80 Z" fill="#8797ad"/>\n'
            + rrect(48, 16, w - 96, 64, 10, f'fill="{SHADOW}" opacity="0.22" transform="translate(0,4)" filter="url(#s)"')
            + rrect(48, 12, w - 96, 66, 10, 'fill="url(#band)"')
            + rrect(56, 18, w - 112, 10, 5, 'fill="#ffffff"'))
    add("ribbon", w, h, body, defs, (72, 30, 72, 30), tint=True)


ribbon()

# Light rays behind a rank-up or a reward, fading outwards; spun by the screens.
add("rays", 192, 192,
    "".join(f'<path d="M96,96 L{96 + 98 * math.cos(math.radians(a - 7)):.2f},{96 + 98 * math.sin(math.radians(a - 7)):.2f} '
            f'L{96 + 98 * math.cos(math.radians(a + 7)):.2f},{96 + 98 * math.sin(math.radians(a + 7)):.2f} Z" fill="url(#fade)"/>\n'
            for a in range(0, 360, 30)),
    '<radialGradient id="fade" cx="96" cy="96" r="96" gradientUnits="userSpaceOnUse">'
    '<stop offset="0.1" stop-color="#ffffff" stop-opacity="0.95"/><stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>\n',
    tint=True)


# ---------------------------------------------------------------------------------------------
# Coloured icons.

def outlined(d, fill, outline, width=6, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{outline}" stroke-width="{width}" '
            f'stroke-linejoin="round" {extra}/>\n')


def drop(d, dy=4, op=0.28):
    return f'<path d="{d}" fill="{SHADOW}" opacity="{op}" transform="translate(0,{dy})" filter="url(#s)"/>\n'


STAR = star_path(64, 68, 56, 27)
add("star", 128, 128,
    drop(STAR) + outlined(STAR, "url(#g)", "#c06a00", 7)
    + '<path d="M44,52 L56,50 L62,32 Q58,46 48,56 Z" fill="#ffffff" opacity="0.7"/>\n',
    blur("s", 3) + vgrad("g", [(0, "#fff17a"), (0.5, "#ffd23a"), (1, "#ffa51f")]))
add("star_empty", 128, 128,
    outlined(STAR, "#8fa3bd", "#5d7291", 7, 'fill-opacity="0.55"'),
    "")

HEART = "M64,108 C30,84 14,64 14,44 C14,26 28,16 42,16 C52,16 60,22 64,32 C68,22 76,16 86,16 C100,16 114,26 114,44 C114,64 98,84 64,108 Z"
add("heart", 128, 128,
    drop(HEART) + outlined(HEART, "url(#g)", "#a3173a", 7)
    + '<ellipse cx="40" cy="40" rx="12" ry="8" transform="rotate(-30 40 40)" fill="#ffffff" opacity="0.65"/>\n',
    blur("s", 3) + vgrad("g", [(0, "#ff8a9c"), (1, "#e8334f")]))

add("coin", 128, 128,
    '<circle cx="64" cy="69" r="52" fill="#0e2247" opacity="0.25" filter="url(#s)"/>\n'
    '<circle cx="64" cy="64" r="52" fill="url(#rim)" stroke="#b46a10" stroke-width="6"/>\n'
    '<circle cx="64" cy="64" r="38" fill="url(#face)" stroke="#d18b1f" stroke-width="4"/>\n'
    f'<path d="{star_path(64, 66, 24, 11)}" fill="#e8a21f" stroke="#e8a21f" stroke-width="5" stroke-linejoin="round"/>\n'
    f'<path d="{star_path(64, 64, 24, 11)}" fill="#fff0a0" stroke="#fff0a0" stroke-width="5" stroke-linejoin="round"/>\n'
    '<path d="M34,46 A36,36 0 0 1 70,28" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>\n',
    blur("s", 3) + vgrad("rim", [(0, "#ffe27a"), (1, "#f0a020")]) + vgrad("face", [(0, "#ffd750"), (1, "#ffbf2e")]))

CROWN = "M18,42 L42,70 L64,30 L86,70 L110,42 L100,100 H28 Z"
add("crown", 128, 128,
    drop(CROWN) + outlined(CROWN, "url(#g)", "#b56a00", 7)
    + rrect(26, 94, 76, 16, 6, 'fill="url(#g)" stroke="#b56a00" stroke-width="6"')
    + '<circle cx="18" cy="38" r="8" fill="#ffe27a" stroke="#b56a00" stroke-width="5"/>\n'
      '<circle cx="64" cy="26" r="8" fill="#ffe27a" stroke="#b56a00" stroke-width="5"/>\n'
      '<circle cx="110" cy="38" r="8" fill="#ffe27a" stroke="#b56a00" stroke-width="5"/>\n'
      '<circle cx="64" cy="78" r="9" fill="#ff4f7b" stroke="#a3173a" stroke-width="4"/>\n'
      '<circle cx="38" cy="84" r="6" fill="#53d3ff" stroke="#1c7fb8" stroke-width="3"/>\n'
      '<circle cx="90" cy="84" r="6" fill="#53d3ff" stroke="#1c7fb8" stroke-width="3"/>\n',
    blur("s", 3) + vgrad("g", [(0, "#fff17a"), (1, "#ffb020")]))

add("gift", 128, 128,
    rrect(20, 58, 88, 58, 10, f'fill="{SHADOW}" opacity="0.25" transform="translate(0,4)" filter="url(#s)"')
    + rrect(22, 58, 84, 56, 10, 'fill="url(#box)" stroke="#9c1b3a" stroke-width="6"')
    + rrect(14, 42, 100, 24, 9, 'fill="url(#lid)" stroke="#9c1b3a" stroke-width="6"')
    + rrect(55, 42, 18, 72, 3, 'fill="url(#gold)" stroke="#b56a00" stroke-width="4"')
    + '<path d="M64,42 C50,16 26,22 34,36 C38,42 52,42 64,42 C76,42 90,42 94,36 C102,22 78,16 64,42 Z" '
      'fill="url(#gold)" stroke="#b56a00" stroke-width="5" stroke-linejoin="round"/>\n'
    + rrect(20, 46, 30, 6, 3, 'fill="#ffffff" opacity="0.45"'),
    blur("s", 3) + vgrad("box", [(0, "#ff6b81"), (1, "#d92a4b")]) + vgrad("lid", [(0, "#ff8a9c"), (1, "#ec3f5e")])
    + vgrad("gold", [(0, "#fff17a"), (1, "#ffb020")]))


def roulette():
    seg = ["#ff5d7a", "#ffd23a", "#53d3ff", "#3ad68f", "#ff9f43", "#a874ff", "#ff5d7a", "#53d3ff"]
    body = '<circle cx="64" cy="68" r="56" fill="#0e2247" opacity="0.25" filter="url(#s)"/>\n'
    body += '<circle cx="64" cy="64" r="56" fill="url(#rim)" stroke="#b56a00" stroke-width="5"/>\n'
    for i, c in enumerate(seg):
        a0, a1 = math.radians(i * 45 - 90), math.radians((i + 1) * 45 - 90)
        r = 44
        body += (f'<path d="M64,64 L{64 + r * math.cos(a0):.2f},{64 + r * math.sin(a0):.2f} '
                 f'A{r},{r} 0 0 1 {64 + r * math.cos(a1):.2f},{64 + r * math.sin(a1):.2f} Z" '
                 f'fill="{c}" stroke="#ffffff" stroke-width="3" stroke-linejoin="round"/>\n')
    for i in range(8):
        a = math.radians(i * 45 - 67.5)
        body += f'<circle cx="{64 + 50 * math.cos(a):.2f}" cy="{64 + 50 * math.sin(a):.2f}" r="3" fill="#fff6c0"/>\n'
    body += '<circle cx="64" cy="64" r="12" fill="url(#rim)" stroke="#b56a00" stroke-width="4"/>\n'
    body += '<path d="M34,30 A42,42 0 0 1 70,22" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.5"/>\n'
    add("roulette", 128, 128, body, blur("s", 3) + vgrad("rim", [(0, "#ffe27a"), (1, "#f0a020")]))


roulette()

add("video_card", 128, 128,
    rrect(10, 24, 108, 84, 18, f'fill="{SHADOW}" opacity="0.28" transform="translate(0,5)" filter="url(#s)"')
    + rrect(10, 22, 108, 84, 18, 'fill="url(#g)" stroke="#3a2a8c" stroke-width="5"')
    + "".join(rrect(22 + i * 18, 28, 10, 8, 2.5, 'fill="#ffffff" opacity="0.55"') for i in range(5))
    + "".join(rrect(22 + i * 18, 92, 10, 8, 2.5, 'fill="#ffffff" opacity="0.55"') for i in range(5))
    + '<circle cx="64" cy="64" r="21" fill="#ffffff"/>\n'
      '<path d="M57,52 L77,64 L57,76 Z" fill="#6c4cf0" stroke="#6c4cf0" stroke-width="5" stroke-linejoin="round"/>\n',
    blur("s", 3) + vgrad("g", [(0, "#9b7bff"), (1, "#5b3fd6")]))

TROPHY_CUP = "M34,18 H94 V50 C94,72 80,84 64,84 C48,84 34,72 34,50 Z"
add("trophy", 128, 128,
    drop(TROPHY_CUP)
    + '<path d="M36,30 C16,30 14,60 40,64 M92,30 C112,30 114,60 88,64" fill="none" stroke="#b56a00" stroke-width="14" stroke-linecap="round"/>\n'
      '<path d="M36,30 C16,30 14,60 40,64 M92,30 C112,30 114,60 88,64" fill="none" stroke="#ffd23a" stroke-width="6" stroke-linecap="round"/>\n'
    + outlined(TROPHY_CUP, "url(#g)", "#b56a00", 6)
    + outlined("M56,82 H72 L76,98 H52 Z", "url(#g)", "#b56a00", 5)
    + rrect(38, 96, 52, 18, 6, 'fill="url(#g)" stroke="#b56a00" stroke-width="6"')
    + outlined(star_path(64, 48, 16, 7.5), "#ffffff", "#ffffff", 2)
    + rrect(42, 24, 8, 32, 4, 'fill="#ffffff" opacity="0.5"'),
    blur("s", 3) + vgrad("g", [(0, "#fff17a"), (1, "#ffb020")]))

add("icon_kill", 128, 128,
    '<circle cx="64" cy="70" r="50" fill="#0e2247" opacity="0.28" filter="url(#s)"/>\n'
    '<circle cx="64" cy="64" r="50" fill="url(#snow)" stroke="#2b5a94" stroke-width="6"/>\n'
    '<ellipse cx="45" cy="58" rx="13" ry="15" fill="#1d3a6e"/>\n'
    '<ellipse cx="83" cy="58" rx="13" ry="15" fill="#1d3a6e"/>\n'
    '<path d="M64,70 L58,82 H70 Z" fill="#1d3a6e" stroke="#1d3a6e" stroke-width="3" stroke-linejoin="round"/>\n'
    '<path d="M44,92 H84 M52,87 V97 M64,87 V98 M76,87 V97" stroke="#1d3a6e" stroke-width="5" stroke-linecap="round"/>\n'
    '<path d="M30,42 A40,40 0 0 1 58,22" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>\n',
    blur("s", 3) + rgrad("snow", [(0, "#ffffff"), (0.6, "#eef7ff"), (1, "#a9cdee")]))

add("snowball", 128, 128,
    '<circle cx="64" cy="70" r="50" fill="#0e2247" opacity="0.25" filter="url(#s)"/>\n'
    '<circle cx="64" cy="64" r="50" fill="url(#snow)" stroke="#2b5a94" stroke-width="5"/>\n'
    '<circle cx="46" cy="44" r="12" fill="#ffffff" opacity="0.9"/>\n',
    blur("s", 3) + rgrad("snow", [(0, "#ffffff"), (0.6, "#eef7ff"), (1, "#a9cdee")]))

# Confetti, white so that each piece takes its own colour.
add("confetti_rect", 28, 16, rrect(2, 2, 24, 12, 3, 'fill="url(#w)"'), ICON_DEFS, tint=True)
add("confetti_circle", 20, 20, '<circle cx="10" cy="10" r="8.5" fill="url(#w)"/>\n', ICON_DEFS, tint=True)
add("confetti_star", 28, 28, f'<path d="{star_path(14, 15, 12.5, 5.5)}" fill="url(#w)" stroke="url(#w)" stroke-width="2" stroke-linejoin="round"/>\n',
    ICON_DEFS, tint=True)
add("confetti_ribbon", 40, 20, '<path d="M5,14 C11,2 15,2 20,10 C25,18 29,18 35,6" fill="none" stroke="url(#w)" stroke-width="6" stroke-linecap="round"/>\n',
    ICON_DEFS, tint=True)


# ---------------------------------------------------------------------------------------------
# The logo: the name in round, chunky strokes with snow on top; the O is a snowball.

def logo():
    sw = 52                       # stroke of the letters
    top, bottom = 70, 250         # cap line and base line of the letter skeletons
    mid = (top + bottom) / 2
    letters = [                   # (skeleton path in a cell from x=0, cell width)
        (f"M0,{bottom} V{top} H46 A45,45 0 0 1 46,{mid} H0 M40,{mid} L96,{bottom}", 96),
        (f"M0,{top} V{bottom}", 0),
        (f"M0,{bottom} V{top} L58,{mid + 20} L116,{top} V{bottom}", 116),
        (f"M86,{top} H0 V{bottom} H86 M0,{mid} H70", 86),
        (f"M0,{top} V{bottom} M96,{top} V{bottom} M0,{mid} H96", 96),
        (None, 124),              # the snowball O
        (f"M0,{top} V{bottom} H84", 84),
        (f"M0,{top} H108 M54,{top} V{bottom}", 108),
    ]
    gap = sw + 18
    x = 70
    cells = []
    for i, (d, width) in enumerate(letters):
        tilt = (-5, 4, -3, 5, -4, 0, 4, -5)[i]
        dy = (4, -6, 2, -4, 6, 0, -4, 4)[i]
        kern = (0, 0, 0, 0, 0, 0, 0, -52)[i]  # the L's open top leaves room for the T's bar
        x += kern
        cells.append((d, x, width, tilt, dy))
        x += width + gap
    w = int(x - gap + 70)
    h = 330
    scale = 0.72  # drawn at a comfortable size, shipped at the width a title screen shows
    defs = (blur("s", 7)
            + vgrad("body", [(0, "#6fd0ff"), (0.55, "#2e9bf0"), (1, "#1f6fd1")], 0, 0, 0, 1)
            + rgrad("snow", [(0, "#ffffff"), (0.6, "#f1f9ff"), (1, "#b3d7f3")])
            # Everything below the snow line: the letters' blue shows there.
            + '<clipPath id="below"><path d="M0,' + str(top + 26) + ''.join(
                f" Q{x0 + 20},{top + 26 + (14 if k % 2 else 26)} {x0 + 40},{top + 26}"
                for k, x0 in enumerate(range(0, w + 40, 40))) + f' V{h} H0 Z"/></clipPath>\n')

    def strokes(colour, width, extra=""):
        out = ""
        for d, cx, cw, tilt, dy in cells:
            if d is None:
                continue
            out += (f'<g transform="translate({cx},{dy}) rotate({tilt} {cw / 2} {mid})">'
                    f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
                    f'stroke-linecap="round" stroke-linejoin="round" {extra}/></g>\n')
        return out

    _, ox, ow, _, ody = cells[5]
    ocx, ocy, orad = ox + ow / 2, mid + ody + 6, (bottom - top) / 2 + sw / 2 - 4
    ball_shadow = f'<circle cx="{ocx}" cy="{ocy + 12}" r="{orad + 12}" fill="{SHADOW}" opacity="0.35" filter="url(#s)"/>\n'
    ball = (f'<circle cx="{ocx}" cy="{ocy}" r="{orad + 12}" fill="{NAVY}"/>\n'
            f'<circle cx="{ocx}" cy="{ocy}" r="{orad}" fill="url(#snow)"/>\n'
            f'<circle cx="{ocx - orad * 0.38}" cy="{ocy - orad * 0.4}" r="{orad * 0.2}" fill="#ffffff"/>\n'
            )
    body = (f'<g filter="url(#s)" opacity="0.4" transform="translate(0,14)">{strokes(SHADOW, sw + 26)}</g>\n'
            + ball_shadow
            + strokes(NAVY, sw + 24)
            + strokes("#ffffff", sw)
            + f'<g clip-path="url(#below)">{strokes("url(#body)", sw)}</g>\n'
            + strokes("#ffffff", 8, 'opacity="0.25" transform="translate(-6,-6)"')
            + ball)
    add("logo", round(w * scale), round(h * scale), f'<g transform="scale({scale})">\n{body}</g>\n', defs)


logo()


# The logo for Simplified Chinese: the name written in Chinese, the same size and look as the
# Latin one (white snow over a blue body, a navy rim, a soft shadow). Characters are no strokes
# of our own: their outlines come from the bold CJK face the game itself uses, through
# fontTools (Debian: python3-fonttools, run with /usr/bin/python3).
CJK_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
NAME_ZH = "霜林雪球"


def cjk_outlines(text):
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.ttLib import TTCollection
    for font in TTCollection(CJK_BOLD).fonts:
        if font["name"].getDebugName(1) == "Noto Sans CJK SC":
            break
    else:
        raise SystemExit(f"no Simplified Chinese face in {CJK_BOLD}")
    glyphs, cmap = font.getGlyphSet(), font.getBestCmap()
    out = []
    for ch in text:
        pen = SVGPathPen(glyphs)
        glyphs[cmap[ord(ch)]].draw(pen)
        out.append(pen.getCommands())
    return out, font["head"].unitsPerEm


def logo_zh():
    w, h, scale = 1288, 330, 0.72   # the Latin logo's drawing size, so both show alike
    size, gap = 250, 30             # a character's em and the room between two
    outlines, em = cjk_outlines(NAME_ZH)
    k = size / em
    x0 = (w - len(outlines) * size - (len(outlines) - 1) * gap) / 2
    base = 275                      # where the em box's bottom (the descent) sits
    top = base - size
    defs = (blur("s", 7)
            + vgrad("body", [(0, "#6fd0ff"), (0.55, "#2e9bf0"), (1, "#1f6fd1")], 0, 0, 0, 1)
            + '<clipPath id="below"><path d="M0,' + str(top + 70) + ''.join(
                f" Q{x + 20},{top + 70 + (12 if n % 2 else 24)} {x + 40},{top + 70}"
                for n, x in enumerate(range(0, w + 40, 40))) + f' V{h} H0 Z"/></clipPath>\n')

    def glyphs(extra):
        out = ""
        for i, d in enumerate(outlines):
            tilt = (-4, 3, -3, 4)[i % 4]
            dy = (4, -5, 3, -3)[i % 4]
            x = x0 + i * (size + gap)
            # Font units have y up from the base line; the em box's descent is 120 of 1000.
            out += (f'<g transform="translate({x:.1f},{base + dy}) rotate({tilt} {size / 2} {-size / 2}) '
                    f'scale({k:.4f},{-k:.4f}) translate(0,{0.12 * em:.0f})"><path d="{d}" {extra}/></g>\n')
        return out

    rim = 1 / k  # stroke widths below are in screen units, the paths in font units

    def edged(colour, width):
        return f'fill="{colour}" stroke="{colour}" stroke-width="{width * rim:.0f}" stroke-linejoin="round"'

    body = (f'<g filter="url(#s)" opacity="0.4" transform="translate(0,14)">{glyphs(edged(SHADOW, 34))}</g>\n'
            + glyphs(edged(NAVY, 26))
            + glyphs(edged("#ffffff", 4))
            + '<g clip-path="url(#below)">' + glyphs('fill="url(#body)"') + '</g>\n')
    add("logo_zh", round(w * scale), round(h * scale), f'<g transform="scale({scale})">\n{body}</g>\n', defs)


logo_zh()


# ---------------------------------------------------------------------------------------------
# Rank icons: seven tiers of three levels (the last four), each tier its own shape and metal,
# the level within the tier shown by chevrons on the badge.

TIERS = [  # name, light, mid, dark, outline
    ("bronze", "#ffd1a1", "#e08b4c", "#a4541f", "#6e3412"),
    ("silver", "#ffffff", "#bccbde", "#7489a6", "#3f4f68"),
    ("gold", "#fff4a8", "#ffc93a", "#e0900f", "#965600"),
    ("diamond", "#e2fbff", "#62d8ff", "#1d8fd0", "#10548a"),
    ("expert", "#d4ffe9", "#3ed98f", "#139a60", "#0b5e3b"),
    ("master", "#eadcff", "#ad7cff", "#6d3fd6", "#3f2090"),
    ("legend", "#ffd0dc", "#ff5d86", "#c41e4f", "#6e0c2c"),
]

C = 96  # centre of a 192 picture
SHAPES = {
    "bronze": f"M{C},28 A70,70 0 1 1 {C - 0.01},28 Z",
    "silver": "M96,22 L162,44 V100 C162,142 130,166 96,180 C62,166 30,142 30,100 V44 Z",
    "gold": "M30,58 L56,34 L76,54 L96,26 L116,54 L136,34 L162,58 V104 C162,144 130,168 96,182 C62,168 30,144 30,104 Z",
    "diamond": "M58,30 H134 L174,80 L96,180 L18,80 Z",
    "expert": polygon(C, 100, 72, 6, -90),
    "master": star_path(C, 102, 86, 64, 8, -90),
    "legend": "M96,36 L152,54 V104 C152,142 126,164 96,178 C66,164 40,142 40,104 V54 Z",
}
CENTRE_Y = {"bronze": 98, "silver": 98, "gold": 106, "diamond": 92, "expert": 102, "master": 102, "legend": 106}


def chevrons(n, cy):
    spacing = 24 if n <= 3 else 19
    half = 28 if n <= 3 else 25
    rise = 14
    paths = []
    y0 = cy - (n - 1) * spacing / 2 - rise / 2
    for i in range(n):
        y = y0 + i * spacing
        paths.append(f"M{C - half},{y} L{C},{y + rise} L{C + half},{y}")
    d = " ".join(paths)
    return (f'<path d="{d}" fill="none" stroke="#1a2747" stroke-opacity="0.45" stroke-width="25" stroke-linecap="round" stroke-linejoin="round" transform="translate(0,3)"/>\n'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>\n')


def rank_icon(index, tier_index, level, levels):
    name, light, mid, dark, outline = TIERS[tier_index]
    shape = SHAPES[name]
    cy = CENTRE_Y[name]
    defs = (blur("s", 4)
            + vgrad("body", [(0, light), (0.45, mid), (1, dark)])
            + vgrad("inner", [(0, dark), (0.5, mid), (1, light)])
            + vgrad("wing", [(0, "#ffffff"), (1, "#ffe08a")])
            + f'<clipPath id="clip"><path d="{shape}"/></clipPath>\n')
    inner = f'<path d="{shape}" transform="translate({C},{cy}) scale(0.78) translate({-C},{-cy})" fill="url(#inner)" opacity="0.55"/>\n'
    extras_back = ""
    extras_front = ""
    if name == "expert":   # laurel sprigs beside the hexagon
        for side in (-1, 1):
            for k, (dx, y, turn) in enumerate(((54, 166, 60), (72, 146, 38), (80, 120, 16), (80, 94, -6))):
                x = C + side * dx
                extras_back += (f'<ellipse cx="{x}" cy="{y}" rx="8" ry="16" transform="rotate({side * turn} {x} {y})" '
                                f'fill="#7be8b2" stroke="{outline}" stroke-width="4"/>\n')
    if name == "legend":   # wings behind, a crown above
        wing = ("M48,70 C34,56 18,54 6,60 C12,68 18,72 26,76 C14,78 8,84 6,94 C16,96 24,96 30,98 "
                "C20,104 16,112 16,122 C26,120 34,118 40,116 C34,124 34,132 36,140 C44,136 50,130 54,124 Z")
        for flip in ("", ' transform="translate(192,0) scale(-1,1)"'):
            extras_back += (f'<path d="{wing}" fill="url(#wing)" stroke="{outline}" stroke-width="5" stroke-linejoin="round"{flip}/>\n')
        crown = "M62,44 L66,14 L82,30 L96,8 L110,30 L126,14 L130,44 Z"
        extras_front += (f'<path d="{crown}" fill="#ffd23a" stroke="#8a4a00" stroke-width="5" stroke-linejoin="round"/>\n'
                         '<circle cx="96" cy="32" r="5" fill="#53d3ff" stroke="#10548a" stroke-width="2"/>\n')
    if name == "diamond":  # facets
        extras_front += ('<path d="M58,30 L76,80 L96,30 L116,80 L134,30 M18,80 H174 M76,80 L96,180 L116,80" '
                         'fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linejoin="round" clip-path="url(#clip)"/>\n')
    if name == "gold":     # jewels on the crown points
        for x, y in ((56, 36), (96, 28), (136, 36)):
            extras_front += f'<circle cx="{x}" cy="{y + 6}" r="6" fill="#ff5d86" stroke="{outline}" stroke-width="3"/>\n'

    # A cap of snow over the top of the badge, with a couple of drips.
    top = {"bronze": 28, "silver": 22, "gold": 26, "diamond": 30, "expert": 22, "master": 16, "legend": 36}[name]
    snow_y = top + 24
    snow = (f'<path d="M0,0 H192 V{snow_y} C170,{snow_y + 4} 160,{snow_y - 8} 140,{snow_y - 2} '
            f'C128,{snow_y + 2} 126,{snow_y + 14} 116,{snow_y + 14} C106,{snow_y + 14} 108,{snow_y} 96,{snow_y - 2} '
            f'C80,{snow_y - 4} 76,{snow_y + 10} 64,{snow_y + 8} C52,{snow_y + 6} 48,{snow_y - 6} 0,{snow_y} Z" '
            f'fill="#ffffff" clip-path="url(#clip)"/>\n')
    snow_shade = (f'<path d="M0,{snow_y} C48,{snow_y - 6} 52,{snow_y + 6} 64,{snow_y + 8} C76,{snow_y + 10} 80,{snow_y - 4} 96,{snow_y - 2} '
                  f'C108,{snow_y} 106,{snow_y + 14} 116,{snow_y + 14} C126,{snow_y + 14} 128,{snow_y + 2} 140,{snow_y - 2} C160,{snow_y - 8} 170,{snow_y + 4} 192,{snow_y}" '
                  f'fill="none" stroke="#a9d3f5" stroke-width="4" clip-path="url(#clip)"/>\n')

    body = (f'<path d="{shape}" fill="{SHADOW}" opacity="0.3" transform="translate(0,6)" filter="url(#s)"/>\n'
            + extras_back
            + f'<path d="{shape}" fill="url(#body)" stroke="{outline}" stroke-width="10" stroke-linejoin="round"/>\n'
            + inner
            + f'<ellipse cx="{C - 18}" cy="{cy - 20}" rx="34" ry="22" fill="#ffffff" opacity="0.28" clip-path="url(#clip)"/>\n'
            + snow + snow_shade
            + f'<path d="{shape}" fill="none" stroke="{outline}" stroke-width="10" stroke-linejoin="round"/>\n'
            + extras_front
            + chevrons(level + 1, cy + 14))
    add(f"rank_{index:02d}", 192, 192, body, defs)


for rank in range(22):
    tier = min(rank // 3, 6)
    level = rank - tier * 3
    rank_icon(rank, tier, level, 4 if tier == 6 else 3)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources/ui/art"
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".svg") and old[:-4] not in sprites:
            os.remove(os.path.join(out, old))
    for name, text in sprites.items():
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(text)
    side = {
        "borders": {n: {"left": b[0], "bottom": b[1], "right": b[2], "top": b[3]} for n, b in sorted(borders.items())},
        "tint": sorted(tinted),
    }
    with open(os.path.join(out, "sprites.json"), "w") as f:
        json.dump(side, f, indent=1)
        f.write("\n")
    print(f"{len(sprites)} pictures in {out}")


if __name__ == "__main__":
    main()
