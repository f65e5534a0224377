#!/usr/bin/env python3
"""Writes the game's SVG pictures into assets/art/.

Our own hand: dark outlines (#1b1420, about 3 px at 72 px per unit), flat fills
with one shade step on the side away from the light, light from the upper left.
Run it again after changing a picture here; the SVGs are committed.
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
INK = "#1b1420"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


def write(name, text):
    path = os.path.join(OUT, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def shade(hex_colour, k=0.72):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def line(x1, y1, x2, y2, colour, width):
    return (f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{INK}" '
            f'stroke-width="{width + 6}" stroke-linecap="round"/>'
            f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def limb(x, y, angle, length, colour, width):
    a = math.radians(angle)
    return line(x, y, x + math.sin(a) * length, y + math.cos(a) * length, colour, width), \
        (x + math.sin(a) * length, y + math.cos(a) * length)


# --- characters: 100 x 140 units, drawn 2 world units tall, facing right ---
CHARACTERS = {
    "detective": dict(coat="#c08a3e", legs="#5b3a22", skin="#e8c39e", hat="detective", hatc="#6b4a2b",
                      accent="#8a5a2b", shoes="#2a1c14"),
    "professor": dict(coat="#e9e4d8", legs="#2f7f7a", skin="#f0cfae", hat="goggles", hatc="#9a9a9a",
                      accent="#2f8f8a", shoes="#243238"),
    "witch": dict(coat="#6b3fa0", legs="#3a2258", skin="#cfe3b0", hat="witch", hatc="#4b2a78",
                  accent="#5fae4a", shoes="#241433"),
}

POSES = {
    # body lean (deg), back leg angle, front leg angle, back arm, crouch; the front
    # arm either straight at `front_arm` (aiming, `reach` long) or bent, its hand at `grip`
    # (a point of the picture) holding the weapon along `aim` (deg, screen).
    # Running, the weapon is held forward with its muzzle where a right shot's
    # flash shows (about (98, 60)); the run's right shot has no pose of its own.
    "run1": dict(lean=8, back_leg=-30, front_leg=35, back_arm=40, grip=(79, 72), aim=-14, drop=0),
    "run2": dict(lean=5, back_leg=10, front_leg=-8, back_arm=-15, grip=(79, 70), aim=-10, drop=3),
    "dodge": dict(lean=-28, back_leg=-70, front_leg=80, back_arm=-80, grip=(72, 96), aim=10, drop=30),
}

WEAPONS = {"detective": "pistol", "professor": "zapper", "witch": "wand"}
# The weapons' own fills, which nothing else of the characters wears.
GUNMETAL, ZAPPER, WAND_WOOD = "#4a5060", "#5a6664", "#7a4a26"


def star_points(cx, cy, r1, r2, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(turn + 180 * i / n)
        pts.append(f"{cx + math.cos(a) * r:.1f},{cy + math.sin(a) * r:.1f}")
    return " ".join(pts)


def weapon(kind, x, y, angle):
    """The weapon in a hand at (x, y), pointing along `angle` (deg, screen); about
    17 px long, so it reads in the hand at the run's scale."""
    o = f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"'
    if kind == "pistol":
        body = (f'<path d="M{x - 3:.1f},{y - 1:.1f} L{x + 2:.1f},{y - 1:.1f} L{x + 1:.1f},{y + 8:.1f} L{x - 5:.1f},{y + 8:.1f} Z" '
                f'fill="{GUNMETAL}" {o}/>'
                f'<rect x="{x - 4:.1f}" y="{y - 6:.1f}" width="19" height="7" rx="1.5" fill="{GUNMETAL}" {o}/>'
                f'<rect x="{x - 2:.1f}" y="{y - 4.5:.1f}" width="14" height="2" fill="#8a93a3"/>')
    elif kind == "zapper":
        body = (f'<rect x="{x - 4:.1f}" y="{y - 6:.1f}" width="15" height="10" rx="3" fill="{ZAPPER}" {o}/>'
                f'<rect x="{x - 1:.1f}" y="{y - 4.5:.1f}" width="3" height="7" fill="{shade(ZAPPER)}"/>'
                f'<circle cx="{x + 13:.1f}" cy="{y - 1:.1f}" r="3.8" fill="#7dff9a" {o}/>')
    else:
        # Its butt shows behind the fist, its shaft before it.
        body = (f'<line x1="{x - 9:.1f}" y1="{y:.1f}" x2="{x + 13:.1f}" y2="{y:.1f}" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
                f'<line x1="{x - 9:.1f}" y1="{y:.1f}" x2="{x + 13:.1f}" y2="{y:.1f}" stroke="{WAND_WOOD}" stroke-width="5" stroke-linecap="round"/>'
                f'<polygon points="{star_points(x + 15, y, 6, 2.6)}" fill="#c89bff" {o}/>')
    return f'<g transform="rotate({angle:.1f} {x:.1f} {y:.1f})">{body}</g>'


def held(kind, x, y, angle_local, lean):
    # Pointing left, the weapon is drawn mirrored so it is not upside down.
    if math.cos(math.radians(angle_local + lean)) < 0:
        return f'<g transform="translate({2 * x:.1f} 0) scale(-1 1)">{weapon(kind, x, y, 180 - angle_local)}</g>'
    return weapon(kind, x, y, angle_local)


def front_arm(p, shoulder, hip, colour):
    """The front arm in the body's own (leaned) frame: the line of it and where
    its hand is, with the weapon's angle in that frame."""
    sx, sy = shoulder
    if "grip" not in p:
        arm, hand = limb(sx, sy, p["front_arm"], p.get("reach", 30), colour, 10)
        return arm, hand, 90 - p["front_arm"]
    # The grip is a point of the picture; the body's frame is leaned about the hip.
    lean = math.radians(p["lean"])
    gx, gy = p["grip"][0] - hip[0], p["grip"][1] - hip[1]
    hx = hip[0] + gx * math.cos(lean) + gy * math.sin(lean)
    hy = hip[1] - gx * math.sin(lean) + gy * math.cos(lean)
    # Two bones of 17 with the elbow below the reach, as a runner holds a gun ready.
    upper = fore = 17.0
    d = min(math.hypot(hx - sx, hy - sy), upper + fore - 0.5)
    base = math.atan2(hy - sy, hx - sx)
    bend = math.acos((upper * upper + d * d - fore * fore) / (2 * upper * d))
    ex, ey = sx + upper * math.cos(base + bend), sy + upper * math.sin(base + bend)
    return line(sx, sy, ex, ey, colour, 10) + line(ex, ey, hx, hy, colour, 10), (hx, hy), p["aim"] - p["lean"]


def character(name, pose):
    c = CHARACTERS[name]
    p = POSES[pose]
    parts = []
    hip_x, hip_y = 50, 100 + p["drop"] * 0.6
    leg_len = 36 - p["drop"] * 0.2
    # Back leg and arm first, in the shade colour.
    l, foot = limb(hip_x - 4, hip_y, p["back_leg"], leg_len, shade(c["legs"]), 11)
    parts.append(l)
    parts.append(f'<ellipse cx="{foot[0] + 4:.1f}" cy="{foot[1]:.1f}" rx="9" ry="5" fill="{c["shoes"]}" stroke="{INK}" stroke-width="3"/>')
    # Body: a coat, leaning into the run.
    top_y = hip_y - 46
    g = f'<g transform="translate({hip_x} {hip_y}) rotate({p["lean"]}) translate({-hip_x} {-hip_y})">'
    arm, hand = limb(hip_x - 2, top_y + 10, p["back_arm"], 30, shade(c["coat"]), 10)
    g += arm
    g += f'<circle cx="{hand[0]:.1f}" cy="{hand[1]:.1f}" r="5" fill="{shade(c["skin"])}" stroke="{INK}" stroke-width="3"/>'
    if name == "witch":  # a cloak that flares behind
        g += (f'<path d="M{hip_x - 14},{top_y + 4} L{hip_x - 30},{hip_y + 14} L{hip_x + 18},{hip_y + 8} '
              f'L{hip_x + 14},{top_y + 4} Z" fill="{c["coat"]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        g += (f'<path d="M{hip_x + 2},{top_y + 6} L{hip_x + 18},{hip_y + 8} L{hip_x + 6},{hip_y + 10} Z" '
              f'fill="{shade(c["coat"])}"/>')
    else:  # a long coat down to the knees
        g += (f'<path d="M{hip_x - 14},{top_y + 2} Q{hip_x - 20},{hip_y} {hip_x - 22},{hip_y + 16} '
              f'L{hip_x + 18},{hip_y + 14} Q{hip_x + 16},{hip_y - 4} {hip_x + 14},{top_y + 2} Z" '
              f'fill="{c["coat"]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        g += (f'<path d="M{hip_x + 4},{top_y + 4} Q{hip_x + 8},{hip_y} {hip_x + 6},{hip_y + 14} '
              f'L{hip_x + 18},{hip_y + 14} Q{hip_x + 16},{hip_y - 4} {hip_x + 14},{top_y + 2} Z" fill="{shade(c["coat"])}"/>')
        g += f'<line x1="{hip_x}" y1="{top_y + 4}" x2="{hip_x + 1}" y2="{hip_y + 10}" stroke="{c["accent"]}" stroke-width="4"/>'
    # Head.
    hx, hy = hip_x + 4, top_y - 14
    g += f'<circle cx="{hx}" cy="{hy}" r="15" fill="{c["skin"]}" stroke="{INK}" stroke-width="3"/>'
    g += f'<path d="M{hx + 4},{hy - 13} A15,15 0 0 1 {hx + 12},{hy + 9} L{hx + 6},{hy + 4} Z" fill="{shade(c["skin"], 0.85)}"/>'
    eye = "#1b1420"
    g += f'<ellipse cx="{hx + 5}" cy="{hy - 1}" rx="2.6" ry="3.4" fill="{eye}"/>'
    g += f'<ellipse cx="{hx + 12}" cy="{hy - 1}" rx="2.2" ry="3.2" fill="{eye}"/>'
    mouth = "M{0},{1} Q{2},{3} {4},{1}".format(hx + 4, hy + 7, hx + 8, hy + (4 if pose == "dodge" else 10), hx + 12)
    g += f'<path d="{mouth}" stroke="{INK}" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
    if c["hat"] == "detective":
        g += (f'<path d="M{hx - 20},{hy - 8} L{hx + 22},{hy - 10} L{hx + 20},{hy - 5} L{hx - 20},{hy - 3} Z" '
              f'fill="{c["hatc"]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        g += (f'<path d="M{hx - 12},{hy - 9} Q{hx - 10},{hy - 26} {hx + 1},{hy - 25} Q{hx + 13},{hy - 26} {hx + 13},{hy - 10} Z" '
              f'fill="{c["hatc"]}" stroke="{INK}" stroke-width="3"/>')
        g += f'<rect x="{hx - 11}" y="{hy - 14}" width="23" height="4" fill="{c["accent"]}"/>'
    elif c["hat"] == "goggles":
        g += (f'<path d="M{hx - 15},{hy - 6} Q{hx - 18},{hy - 24} {hx - 2},{hy - 20} Q{hx + 6},{hy - 28} {hx + 12},{hy - 16} '
              f'Q{hx + 20},{hy - 16} {hx + 14},{hy - 8} Z" fill="{c["hatc"]}" stroke="{INK}" stroke-width="3"/>')
        g += f'<rect x="{hx - 14}" y="{hy - 13}" width="30" height="4" fill="{INK}"/>'
        g += f'<circle cx="{hx + 2}" cy="{hy - 12}" r="5" fill="{c["accent"]}" stroke="{INK}" stroke-width="3"/>'
        g += f'<circle cx="{hx + 13}" cy="{hy - 12}" r="5" fill="{c["accent"]}" stroke="{INK}" stroke-width="3"/>'
    else:
        g += (f'<path d="M{hx - 24},{hy - 6} L{hx + 24},{hy - 9} L{hx + 20},{hy - 3} L{hx - 22},{hy - 1} Z" '
              f'fill="{c["hatc"]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        g += (f'<path d="M{hx - 12},{hy - 7} L{hx - 12},{hy - 30} L{hx - 26},{hy - 38} L{hx + 12},{hy - 8} Z" '
              f'fill="{c["hatc"]}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        g += f'<path d="M{hx - 11},{hy - 12} L{hx + 10},{hy - 13} L{hx + 9},{hy - 9} L{hx - 10},{hy - 8} Z" fill="{c["accent"]}"/>'
    # The front arm, the weapon in its hand, and the hand over the grip.
    arm, hand, aim = front_arm(p, (hip_x + 8, top_y + 10), (hip_x, hip_y), c["coat"])
    g += arm
    g += held(WEAPONS[name], hand[0], hand[1], aim, p["lean"])
    g += f'<circle cx="{hand[0]:.1f}" cy="{hand[1]:.1f}" r="5" fill="{c["skin"]}" stroke="{INK}" stroke-width="3"/>'
    g += "</g>"
    parts.append(g)
    l, foot = limb(hip_x + 6, hip_y, p["front_leg"], leg_len, c["legs"], 11)
    parts.append(l)
    parts.append(f'<ellipse cx="{foot[0] + 5:.1f}" cy="{foot[1]:.1f}" rx="10" ry="5.5" fill="{c["shoes"]}" stroke="{INK}" stroke-width="3"/>')
    return svg(100, 140, "\n".join(parts))


def heart(fill, empty=False):
    d = "M32,56 C10,40 4,28 4,18 C4,9 11,4 18,4 C24,4 29,8 32,13 C35,8 40,4 46,4 C53,4 60,9 60,18 C60,28 54,40 32,56 Z"
    if empty:
        return svg(64, 60, f'<path d="{d}" fill="#3a2632" stroke="{INK}" stroke-width="4"/>'
                           f'<path d="{d}" fill="none" stroke="#7a5a66" stroke-width="2" transform="translate(3 3) scale(0.9)"/>')
    return svg(64, 60, f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="4"/>'
                       f'<path d="M32,56 C40,46 54,36 58,22 C60,30 52,42 32,56 Z" fill="{shade(fill)}"/>'
                       f'<ellipse cx="18" cy="16" rx="6" ry="4" fill="#ffffff" opacity="0.55" transform="rotate(-30 18 16)"/>')


def blood():
    blobs = [(50, 50, 22), (28, 40, 10), (74, 36, 9), (70, 68, 8), (30, 70, 7), (86, 56, 5), (14, 56, 5), (52, 20, 6)]
    body = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#7a1020"/>' for x, y, r in blobs)
    body += '<circle cx="44" cy="44" r="8" fill="#9a2030"/>'
    return svg(100, 100, f'<g stroke="{INK}" stroke-width="0">{body}</g>')


def icon_shield():
    return svg(64, 64, f'<path d="M32,4 L56,12 L54,34 Q50,52 32,60 Q14,52 10,34 L8,12 Z" fill="#ffd23f" stroke="{INK}" stroke-width="4"/>'
                       f'<path d="M32,4 L56,12 L54,34 Q50,52 32,60 Z" fill="{shade("#ffd23f")}"/>'
                       f'<path d="M22,30 L30,38 L44,22" stroke="{INK}" stroke-width="5" fill="none" stroke-linecap="round"/>')


def icon_speed():
    return svg(64, 64, f'<circle cx="32" cy="32" r="27" fill="#5fe0ff" stroke="{INK}" stroke-width="4"/>'
                       f'<path d="M14,20 L32,32 L14,44 Z M32,20 L50,32 L32,44 Z" fill="{INK}"/>')


def flash(colour):
    pts = []
    for i in range(16):
        r = 30 if i % 2 == 0 else 12
        a = math.pi * 2 * i / 16
        pts.append(f"{32 + math.cos(a) * r:.1f},{32 + math.sin(a) * r:.1f}")
    return svg(64, 64, f'<polygon points="{" ".join(pts)}" fill="{colour}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                       f'<circle cx="32" cy="32" r="9" fill="#ffffff"/>')


def reflection():
    return svg(100, 40, '<ellipse cx="50" cy="20" rx="44" ry="12" fill="#000000" opacity="0.35"/>'
                        '<ellipse cx="50" cy="20" rx="26" ry="7" fill="#ffffff" opacity="0.08"/>')


# --- the level: pieces 12 units wide; floors 2 units tall, walls 8 ---
U = 72  # pixels per world unit
MAPS = {
    "mansion": dict(back="#241a2e", wall="#5a3d52", floor="#8a6a4f", accent="#ffcf6b"),
    "lab": dict(back="#132428", wall="#2f5b5e", floor="#9fb7b0", accent="#7dff9a"),
    "cemetery": dict(back="#1a1f33", wall="#3d4254", floor="#6b6f7a", accent="#ffb347"),
    "caves": dict(back="#1d1712", wall="#4a3a2c", floor="#7c6650", accent="#6fd3ff"),
}
W12, H2, H8 = 12 * U, 2 * U, 8 * U


def rect(x, y, w, h, fill, stroke=True, extra=""):
    s = f' stroke="{INK}" stroke-width="3"' if stroke else ""
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" fill="{fill}"{s}{extra}/>'


def floor_planks(c):
    body = rect(0, 0, W12, H2, c["floor"], False)
    for i in range(8):
        x = i * W12 / 8 + (18 if i % 2 else 0)
        body += f'<line x1="{x:.0f}" y1="10" x2="{x:.0f}" y2="{H2}" stroke="{shade(c["floor"], 0.6)}" stroke-width="3"/>'
    for y in (48, 96):
        body += f'<line x1="0" y1="{y}" x2="{W12}" y2="{y}" stroke="{shade(c["floor"], 0.6)}" stroke-width="3"/>'
    body += rect(0, 0, W12, 10, "#a4866a", False)
    body += f'<line x1="0" y1="1.5" x2="{W12}" y2="1.5" stroke="{INK}" stroke-width="3"/>'
    return svg(W12, H2, body)


def floor_carpet(c):
    body = rect(0, 0, W12, H2, c["floor"], False)
    body += rect(0, 14, W12, 60, "#7a1f2e", False)
    for i in range(24):
        x = i * W12 / 24 + 18
        body += f'<path d="M{x - 8},44 L{x},34 L{x + 8},44 L{x},54 Z" fill="{c["accent"]}" opacity="0.8"/>'
    body += f'<line x1="0" y1="14" x2="{W12}" y2="14" stroke="{INK}" stroke-width="3"/>'
    body += f'<line x1="0" y1="74" x2="{W12}" y2="74" stroke="{INK}" stroke-width="3"/>'
    body += rect(0, 74, W12, H2 - 74, shade(c["floor"]), False)
    return svg(W12, H2, body)


def floor_tiles(c, grate=False):
    body = rect(0, 0, W12, H2, c["floor"], False)
    step = 36 if grate else 72
    for i in range(int(W12 / step) + 1):
        body += f'<line x1="{i * step}" y1="0" x2="{i * step}" y2="{H2}" stroke="{shade(c["floor"], 0.6)}" stroke-width="{2 if grate else 3}"/>'
    for y in range(0, H2, step):
        body += f'<line x1="0" y1="{y}" x2="{W12}" y2="{y}" stroke="{shade(c["floor"], 0.6)}" stroke-width="{2 if grate else 3}"/>'
    body += rect(0, H2 - 40, W12, 40, shade(c["floor"], 0.55), False)
    body += f'<line x1="0" y1="1.5" x2="{W12}" y2="1.5" stroke="{INK}" stroke-width="3"/>'
    return svg(W12, H2, body)


def wrapped(x, reach, draw):
    """Draws a piece at x, and again one picture-width over where it reaches past
    an edge, so copies laid side by side show it whole across the join."""
    out = draw(x)
    if x - reach < 0:
        out += draw(x + W12)
    if x + reach > W12:
        out += draw(x - W12)
    return out


def floor_rock(c, gravel=False):
    import random
    r = random.Random(3 if not gravel else 7)
    # Pieces lie side by side: the edge starts and ends at the same height and
    # only the top is outlined, so no seam shows where two pieces meet; a
    # pebble over an edge goes on in the next piece.
    top = [(x, 6 if x in (0, W12) else r.randint(0, 10)) for x in range(0, W12 + 1, 48)]
    line = " ".join(f"{x},{y}" for x, y in top)
    body = f'<path d="M0,{H2} L0,6 L{line.replace(" ", " L")} L{W12},6 L{W12},{H2} Z" fill="{c["floor"]}"/>'
    body += f'<polyline points="0,6 {line} {W12},6" fill="none" stroke="{INK}" stroke-width="3"/>'
    for _ in range(40 if gravel else 14):
        x, y, rr = r.randint(0, W12), r.randint(24, H2), r.randint(3, 7) if gravel else r.randint(8, 18)
        body += wrapped(x, rr * 1.6 + 2, lambda cx, y=y, rr=rr: (
            f'<ellipse cx="{cx}" cy="{y}" rx="{rr * 1.6}" ry="{rr}" fill="{shade(c["floor"], 0.75)}" '
            f'stroke="{INK}" stroke-width="2"/>'))
    return svg(W12, H2, body)


def wall_stripes(c):
    body = rect(0, 0, W12, H8, c["wall"], False)
    for i in range(0, W12, 48):
        body += rect(i, 0, 20, H8, shade(c["wall"], 0.85), False)
    body += rect(0, H8 - 110, W12, 110, shade(c["wall"], 0.6), False)
    body += f'<line x1="0" y1="{H8 - 110}" x2="{W12}" y2="{H8 - 110}" stroke="{INK}" stroke-width="4"/>'
    body += rect(0, 40, W12, 16, "#3a2632", False)
    for x in (W12 * 0.25, W12 * 0.75):  # candle sconces
        body += f'<rect x="{x - 6}" y="200" width="12" height="40" fill="#8a6a4f" stroke="{INK}" stroke-width="3"/>'
        body += f'<circle cx="{x}" cy="190" r="26" fill="{c["accent"]}" opacity="0.18"/>'
        body += f'<path d="M{x},176 Q{x + 8},190 {x},200 Q{x - 8},190 {x},176 Z" fill="{c["accent"]}" stroke="{INK}" stroke-width="2"/>'
    return svg(W12, H8, body)


def wall_panels(c):
    body = rect(0, 0, W12, H8, shade(c["wall"], 0.8), False)
    for i in range(6):
        x = i * W12 / 6 + 14
        body += rect(x, 140, W12 / 6 - 28, 300, c["wall"], True, ' rx="6"')
        body += rect(x + 10, 150, W12 / 6 - 48, 12, shade(c["wall"], 1.0), False, ' opacity="0.4"')
    body += rect(0, H8 - 90, W12, 90, "#3a2632", False)
    body += f'<line x1="0" y1="{H8 - 90}" x2="{W12}" y2="{H8 - 90}" stroke="{INK}" stroke-width="4"/>'
    return svg(W12, H8, body)


def wall_lab(c, pipes=False):
    body = rect(0, 0, W12, H8, c["wall"], False)
    if pipes:
        for y, w in ((90, 26), (140, 16), (420, 30)):
            # Outlined above and below only: the pipe runs on into the next piece.
            body += rect(0, y, W12, w, "#7a8c8a", False)
            body += f'<path d="M0,{y} L{W12},{y} M0,{y + w} L{W12},{y + w}" stroke="{INK}" stroke-width="3"/>'
            for x in range(60, W12, 220):
                body += rect(x, y - 6, 18, w + 12, "#5a6664", True)
        body += f'<circle cx="{W12 * 0.5}" cy="270" r="40" fill="{shade(c["wall"], 0.6)}" stroke="{INK}" stroke-width="3"/>'
        body += f'<path d="M{W12 * 0.5 - 24},270 L{W12 * 0.5 + 24},270 M{W12 * 0.5},246 L{W12 * 0.5},294" stroke="{c["accent"]}" stroke-width="6"/>'
    else:
        for y in range(0, H8, 48):
            for x in range(0 if (y // 48) % 2 else -36, W12, 72):
                body += rect(x + 2, y + 2, 68, 44, shade(c["wall"], 1.0) if (x // 72 + y // 48) % 3 else shade(c["wall"], 0.85), False)
        body += rect(W12 * 0.3, 120, 120, 80, "#0c1618", True, ' rx="6"')
        body += f'<path d="M{W12 * 0.3 + 10},170 L{W12 * 0.3 + 40},150 L{W12 * 0.3 + 70},175 L{W12 * 0.3 + 110},140" stroke="{c["accent"]}" stroke-width="4" fill="none"/>'
    body += rect(0, H8 - 70, W12, 70, shade(c["wall"], 0.55), False)
    body += f'<line x1="0" y1="{H8 - 70}" x2="{W12}" y2="{H8 - 70}" stroke="{INK}" stroke-width="4"/>'
    return svg(W12, H8, body)


def wall_cave(c, roots=False):
    import random
    r = random.Random(11 if roots else 5)
    # Copies lie side by side: every rock, stalactite and root that reaches over
    # an edge is drawn again over the other, so it runs on whole into the next.
    body = rect(0, 0, W12, H8, c["back"], False)
    for i in range(8):
        x = i * W12 / 8 + r.randint(-30, 30)
        peak, left, right = r.randint(40, 160), r.randint(80, 250), r.randint(80, 250)
        fill = c["wall"] if i % 2 else shade(c["wall"], 0.8)
        body += wrapped(x, 92, lambda cx, peak=peak, left=left, right=right, fill=fill: (
            f'<path d="M{cx - 90},{H8} Q{cx - 70},{left} {cx},{peak} '
            f'Q{cx + 70},{right} {cx + 90},{H8} Z" fill="{fill}" stroke="{INK}" stroke-width="3"/>'))
    for i in range(10):  # stalactites
        x, tip = r.randint(0, W12), r.randint(50, 110)
        body += wrapped(x, 22, lambda cx, tip=tip: (
            f'<path d="M{cx - 20},0 L{cx},{tip} L{cx + 20},0 Z" fill="{shade(c["wall"], 0.7)}" stroke="{INK}" stroke-width="3"/>'))
    if roots:
        for i in range(6):
            x, end = r.randint(0, W12), r.randint(180, 300)
            body += wrapped(x, 40, lambda cx, end=end: (
                f'<path d="M{cx},0 Q{cx + 30},120 {cx - 10},{end}" stroke="#5a4630" stroke-width="8" fill="none" stroke-linecap="round"/>'))
    else:
        for i in range(5):
            x, y = r.randint(40, W12 - 40), r.randint(200, 420)
            body += f'<path d="M{x},{y} L{x + 10},{y - 30} L{x + 20},{y} Z" fill="{c["accent"]}" stroke="{INK}" stroke-width="2"/>'
            body += f'<circle cx="{x + 10}" cy="{y - 12}" r="24" fill="{c["accent"]}" opacity="0.12"/>'
    return svg(W12, H8, body)


def cemetery_ground(c):
    import random
    r = random.Random(2)
    # As with rock: the same height at both ends and only the top outlined.
    top = [(x, 8 if x in (0, W12) else r.randint(0, 12)) for x in range(0, W12 + 1, 18)]
    line = " ".join(f"{x},{y}" for x, y in top)
    body = f'<path d="M0,{H2} L0,8 L{line.replace(" ", " L")} L{W12},8 L{W12},{H2} Z" fill="#2f3a2c"/>'
    body += f'<polyline points="0,8 {line} {W12},8" fill="none" stroke="{INK}" stroke-width="3"/>'
    body += rect(0, 36, W12, H2 - 36, "#3a3028", False)
    for _ in range(12):
        x, y = r.randint(0, W12), r.randint(60, H2)
        body += wrapped(x, 12, lambda cx, y=y: f'<ellipse cx="{cx}" cy="{y}" rx="12" ry="6" fill="#4a4038"/>')
    return svg(W12, H2, body)


def cemetery_fence(c):
    body = ""
    body += rect(0, H8 - 260, W12, 10, "#20232e", True)
    body += rect(0, H8 - 120, W12, 10, "#20232e", True)
    for x in range(20, W12, 48):
        body += (f'<path d="M{x - 5},{H8} L{x - 5},{H8 - 280} L{x},{H8 - 300} L{x + 5},{H8 - 280} L{x + 5},{H8} Z" '
                 f'fill="#20232e" stroke="{INK}" stroke-width="2"/>')
    return svg(W12, H8, body)


def sky(c):
    w, h = 18 * U, 10 * U
    body = f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0c0f1f"/>' \
           f'<stop offset="1" stop-color="{c["back"]}"/></linearGradient></defs>'
    body += f'<rect width="{w}" height="{h}" fill="url(#g)"/>'
    import random
    r = random.Random(9)
    for _ in range(60):
        body += f'<circle cx="{r.randint(0, w)}" cy="{r.randint(0, h // 2)}" r="{r.choice((1, 1.5, 2))}" fill="#e8e4ff" opacity="0.7"/>'
    body += f'<circle cx="{w * 0.72}" cy="150" r="90" fill="#f0ecd0" opacity="0.12"/>'
    body += f'<circle cx="{w * 0.72}" cy="150" r="62" fill="#f0ecd0" stroke="{INK}" stroke-width="3"/>'
    body += f'<circle cx="{w * 0.72 + 18}" cy="136" r="12" fill="#d8d2b0"/><circle cx="{w * 0.72 - 20}" cy="168" r="8" fill="#d8d2b0"/>'
    return svg(w, h, body)


def hills(colour, seed, height, bumps):
    import random
    r = random.Random(seed)
    w, h = 18 * U, height * U
    pts = [(0, h * 0.5)]
    n = bumps * 2
    for i in range(1, n):
        pts.append((w * i / n, h * (0.25 + 0.5 * r.random())))
    pts.append((w, h * 0.5))  # the same height at both ends so copies join
    d = f"M0,{h} " + " ".join(f"L{x:.0f},{y:.0f}" for x, y in pts) + f" L{w},{h} Z"
    return svg(w, h, f'<path d="{d}" fill="{colour}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


def trees(seed):
    import random
    r = random.Random(seed)
    w, h = 18 * U, 5 * U
    body = ""
    for i in range(7):
        x = 60 + i * (w - 120) / 6 + r.randint(-30, 30)
        t = r.randint(180, 320)
        body += f'<path d="M{x - 8},{h} L{x - 5},{h - t} L{x + 5},{h - t} L{x + 8},{h} Z" fill="#151826"/>'
        for k in range(3):
            a = -1 if k % 2 else 1
            y = h - t + 20 + k * 40
            body += f'<path d="M{x},{y} Q{x + a * 40},{y - 30} {x + a * 70},{y - 60}" stroke="#151826" stroke-width="7" fill="none" stroke-linecap="round"/>'
    return svg(w, h, body)


# --- props: small pieces set on the floor line ---
def prop_candelabra(c):
    body = rect(44, 40, 12, 150, "#8a6a4f", True) + rect(24, 186, 52, 12, "#8a6a4f", True, ' rx="4"')
    body += f'<path d="M14,60 Q50,100 86,60" stroke="{INK}" stroke-width="12" fill="none"/><path d="M14,60 Q50,100 86,60" stroke="#b08a5a" stroke-width="6" fill="none"/>'
    for x in (14, 50, 86):
        body += rect(x - 6, 30 if x == 50 else 40, 12, 24, "#efe6d0", True)
        body += f'<path d="M{x},{10 if x == 50 else 20} Q{x + 7},{24 if x == 50 else 34} {x},{30 if x == 50 else 40} Q{x - 7},{24 if x == 50 else 34} {x},{10 if x == 50 else 20} Z" fill="{c["accent"]}" stroke="{INK}" stroke-width="2"/>'
    return svg(100, 200, body)


def prop_painting(c):
    body = rect(6, 6, 128, 98, "#b08a3e", True, ' rx="4"') + rect(20, 20, 100, 70, "#2a1c2e", True)
    body += f'<circle cx="70" cy="48" r="16" fill="#cfc0a8" stroke="{INK}" stroke-width="2"/><path d="M44,90 Q70,56 96,90 Z" fill="#4a2e3e"/>'
    body += f'<circle cx="64" cy="46" r="2.5" fill="#e0303c"/><circle cx="76" cy="46" r="2.5" fill="#e0303c"/>'
    return svg(140, 110, body)


def prop_clock(c):
    body = rect(20, 30, 60, 200, "#5b3a22", True, ' rx="6"') + rect(28, 120, 44, 90, shade("#5b3a22"), True)
    body += f'<circle cx="50" cy="70" r="26" fill="#efe6d0" stroke="{INK}" stroke-width="3"/>'
    body += f'<path d="M50,70 L50,52 M50,70 L62,76" stroke="{INK}" stroke-width="3"/>'
    body += f'<circle cx="50" cy="190" r="10" fill="{c["accent"]}" stroke="{INK}" stroke-width="2"/><line x1="50" y1="130" x2="50" y2="182" stroke="{INK}" stroke-width="3"/>'
    return svg(100, 240, body)


def prop_tank(c):
    body = rect(20, 10, 80, 16, "#5a6664", True) + rect(20, 174, 80, 16, "#5a6664", True)
    body += rect(26, 26, 68, 148, "#2a4a48", True, ' opacity="0.9"') + rect(26, 70, 68, 104, c["accent"], False, ' opacity="0.55"')
    body += f'<circle cx="48" cy="140" r="6" fill="#ffffff" opacity="0.6"/><circle cx="70" cy="110" r="4" fill="#ffffff" opacity="0.6"/>'
    body += f'<path d="M50,90 Q60,80 70,96 Q62,120 54,110 Z" fill="#1b3a30" stroke="{INK}" stroke-width="2"/>'
    return svg(120, 200, body)


def prop_console(c):
    body = f'<path d="M10,140 L10,60 L40,20 L150,20 L150,140 Z" fill="#5a6664" stroke="{INK}" stroke-width="3"/>'
    body += rect(50, 30, 88, 54, "#0c1618", True, ' rx="4"')
    body += f'<path d="M58,70 L80,50 L100,64 L130,40" stroke="{c["accent"]}" stroke-width="3" fill="none"/>'
    for i, col in enumerate(("#e0303c", "#ffcf6b", c["accent"])):
        body += f'<circle cx="{60 + i * 26}" cy="110" r="8" fill="{col}" stroke="{INK}" stroke-width="2"/>'
    return svg(160, 150, body)


def prop_flasks(c):
    body = rect(10, 120, 140, 12, "#5a6664", True)
    for x, col, hgt in ((35, c["accent"], 60), (78, "#c89bff", 80), (120, "#ffcf6b", 50)):
        body += (f'<path d="M{x - 6},{120 - hgt} L{x - 6},{120 - hgt * 0.5} L{x - 20},118 L{x + 20},118 L{x + 6},{120 - hgt * 0.5} '
                 f'L{x + 6},{120 - hgt} Z" fill="#cfe3e0" fill-opacity="0.5" stroke="{INK}" stroke-width="3"/>')
        body += f'<path d="M{x - 14},110 L{x + 14},110 L{x + 19},118 L{x - 19},118 Z" fill="{col}"/>'
    return svg(160, 140, body)


def prop_grave(c):
    body = f'<path d="M14,150 L14,50 Q14,10 60,10 Q106,10 106,50 L106,150 Z" fill="{c["floor"]}" stroke="{INK}" stroke-width="3"/>'
    body += f'<path d="M80,14 Q106,20 106,50 L106,150 L84,150 Z" fill="{shade(c["floor"])}"/>'
    body += f'<path d="M40,60 L80,60 M40,80 L72,80 M40,100 L76,100" stroke="{INK}" stroke-width="4"/>'
    return svg(120, 150, body)


def prop_cross(c):
    body = f'<path d="M42,160 L42,60 L14,60 L14,40 L42,40 L42,10 L62,10 L62,40 L90,40 L90,60 L62,60 L62,160 Z" fill="{c["wall"]}" stroke="{INK}" stroke-width="3"/>'
    body += rect(30, 150, 44, 14, "#2f3a2c", True)
    return svg(104, 170, body)


def prop_lantern(c):
    body = rect(46, 60, 8, 200, "#20232e", True) + rect(30, 250, 40, 10, "#20232e", True)
    body += f'<circle cx="50" cy="50" r="44" fill="{c["accent"]}" opacity="0.16"/>'
    body += f'<path d="M32,30 L68,30 L62,70 L38,70 Z" fill="{c["accent"]}" stroke="{INK}" stroke-width="3"/>'
    body += f'<path d="M28,30 L50,12 L72,30 Z" fill="#20232e" stroke="{INK}" stroke-width="3"/>'
    return svg(100, 264, body)


def prop_crystal(c):
    body = ""
    for x, hgt, a in ((40, 90, -12), (70, 130, 0), (100, 80, 14)):
        body += (f'<g transform="rotate({a} {x} 140)"><path d="M{x - 14},140 L{x - 14},{140 - hgt + 20} L{x},{140 - hgt} '
                 f'L{x + 14},{140 - hgt + 20} L{x + 14},140 Z" fill="{c["accent"]}" stroke="{INK}" stroke-width="3"/>'
                 f'<path d="M{x},{140 - hgt} L{x + 14},{140 - hgt + 20} L{x + 14},140 L{x},140 Z" fill="{shade(c["accent"])}"/></g>')
    body += f'<ellipse cx="70" cy="80" rx="60" ry="50" fill="{c["accent"]}" opacity="0.12"/>'
    return svg(140, 144, body)


def prop_stalagmite(c):
    body = f'<path d="M10,180 Q30,120 44,20 Q52,10 58,24 Q72,120 90,180 Z" fill="{c["wall"]}" stroke="{INK}" stroke-width="3"/>'
    body += f'<path d="M52,24 Q66,120 90,180 L64,180 Q60,110 52,24 Z" fill="{shade(c["wall"])}"/>'
    return svg(100, 184, body)


def prop_mushroom(c):
    body = rect(40, 50, 20, 60, "#e8dcc0", True, ' rx="6"')
    body += f'<path d="M6,56 Q10,10 50,8 Q90,10 94,56 Z" fill="#b0386a" stroke="{INK}" stroke-width="3"/>'
    for x, y in ((30, 30), (56, 22), (74, 40)):
        body += f'<circle cx="{x}" cy="{y}" r="6" fill="#f0dff0"/>'
    return svg(100, 112, body)


# --- the monster: about 8 units tall, a hunched shape of shadow with one great eye ---
def monster(pose):
    w, h = 640, 640
    lean = 4 if pose == "run1" else -2
    reach = 60 if pose == "run1" else -20
    body = f'<g transform="rotate({lean} 320 600)">'
    body += (f'<path d="M60,640 Q20,420 120,260 Q220,80 420,90 Q600,110 620,300 Q630,420 560,520 L590,640 Z" '
             f'fill="#2a1f33" stroke="{INK}" stroke-width="6"/>')
    body += f'<path d="M420,90 Q600,110 620,300 Q630,420 560,520 L590,640 L470,640 Q540,400 420,90 Z" fill="#1f1726"/>'
    for i in range(7):  # ragged fur along the back
        x = 120 + i * 45
        body += f'<path d="M{x},{300 - i * 24} L{x - 30},{250 - i * 24} L{x + 20},{280 - i * 24} Z" fill="#2a1f33" stroke="{INK}" stroke-width="4"/>'
    body += f'<ellipse cx="470" cy="250" rx="70" ry="56" fill="#f4e6c0" stroke="{INK}" stroke-width="6"/>'
    body += f'<circle cx="490" cy="252" r="30" fill="#e0303c"/><circle cx="496" cy="250" r="13" fill="{INK}"/>'
    body += f'<circle cx="478" cy="236" r="8" fill="#ffffff"/>'
    body += (f'<path d="M380,390 Q480,360 600,400 Q560,470 470,470 Q400,460 380,390 Z" fill="#12080f" stroke="{INK}" stroke-width="6"/>')
    for i in range(6):
        x = 400 + i * 34
        body += f'<path d="M{x},{388 + (i % 2) * 4} L{x + 14},{420} L{x + 26},{386 + (i % 2) * 6} Z" fill="#efe6d0" stroke="{INK}" stroke-width="3"/>'
    body += (f'<path d="M420,430 Q{520 + reach},{500} {560 + reach},{600} L{600 + reach},{590} L{590 + reach},{620} '
             f'L{560 + reach},{610} L{540 + reach},{630} Q{470 + reach},{540} 400,470 Z" fill="#2a1f33" stroke="{INK}" stroke-width="6"/>')
    body += "</g>"
    return svg(w, h, body)


# --- the run screen's interface ---
def coin():
    return svg(64, 64, f'<circle cx="32" cy="32" r="28" fill="#b08a1a" stroke="{INK}" stroke-width="4"/>'
                       f'<circle cx="32" cy="32" r="20" fill="#ffd23f"/>'
                       f'<path d="M32,16 L32,48 M24,22 L40,22 M24,42 L40,42" stroke="#b08a1a" stroke-width="5"/>'
                       f'<ellipse cx="22" cy="20" rx="6" ry="3" fill="#ffffff" opacity="0.6" transform="rotate(-30 22 20)"/>')


def pause_icon():
    return svg(64, 64, f'<rect x="4" y="4" width="56" height="56" rx="12" fill="#120c18" fill-opacity="0.85" stroke="#e8e0f0" stroke-width="3"/>'
                       f'<rect x="20" y="16" width="9" height="32" rx="2" fill="#ffffff"/><rect x="36" y="16" width="9" height="32" rx="2" fill="#ffffff"/>')


def bar_back(track="#7a1020"):
    return svg(400, 24, f'<rect x="2" y="2" width="396" height="20" rx="10" fill="#120c18" fill-opacity="0.85" stroke="#e8e0f0" stroke-width="2"/>'
                        f'<rect x="8" y="9" width="384" height="6" rx="3" fill="{track}"/>')


def lantern():
    """The advert card's lantern: an iron lantern with a candle behind amber
    glass, hung from its ring, in its own glow. 120 x 160."""
    iron, glass, wax, flame = "#4d4058", "#ffcf6b", "#efe6d0", "#fff4c8"
    o = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"'
    body = f'<circle cx="60" cy="92" r="58" fill="{glass}" opacity="0.10"/>'
    body += f'<circle cx="60" cy="90" r="40" fill="{glass}" opacity="0.16"/>'
    # The ring it hangs by, and the roof with its rim.
    body += f'<circle cx="60" cy="14" r="9" fill="none" stroke="{INK}" stroke-width="8"/>'
    body += f'<circle cx="60" cy="14" r="9" fill="none" stroke="{iron}" stroke-width="3"/>'
    body += f'<path d="M30,44 L60,21 L90,44 Z" fill="{iron}" {o}/>'
    body += f'<path d="M60,23 L87,43 L60,43 Z" fill="{shade(iron)}"/>'
    body += f'<rect x="25" y="42" width="70" height="10" rx="3" fill="{iron}" {o}/>'
    # The glass, lit; its side away from the light a step darker.
    body += f'<path d="M34,52 L86,52 L80,122 L40,122 Z" fill="{glass}" {o}/>'
    body += f'<path d="M62,54 L84,54 L78,120 L62,120 Z" fill="{shade(glass, 0.86)}"/>'
    # The candle and its flame.
    body += f'<rect x="52" y="94" width="16" height="27" rx="2" fill="{wax}" stroke="{INK}" stroke-width="2.5"/>'
    body += f'<rect x="61" y="96" width="5" height="24" fill="{shade(wax, 0.85)}"/>'
    body += f'<path d="M60,64 Q71,79 60,90 Q49,79 60,64 Z" fill="#ff9a3c" stroke="{INK}" stroke-width="2"/>'
    body += f'<ellipse cx="60" cy="81" rx="4" ry="6.5" fill="{flame}"/>'
    # The frame's bars over the glass, and the base.
    body += line(47, 53, 50, 121, iron, 4) + line(73, 53, 70, 121, iron, 4)
    body += f'<path d="M36,121 L84,121 L91,134 L29,134 Z" fill="{iron}" {o}/>'
    body += f'<path d="M62,123 L82,123 L88,132 L62,132 Z" fill="{shade(iron)}"/>'
    body += f'<rect x="40" y="133" width="40" height="9" rx="2" fill="{shade(iron)}" {o}/>'
    return svg(120, 160, body)


def marker_monster():
    return svg(48, 48, f'<circle cx="24" cy="24" r="20" fill="#2a1f33" stroke="{INK}" stroke-width="4"/>'
                       f'<circle cx="28" cy="22" r="9" fill="#f4e6c0"/><circle cx="30" cy="22" r="5" fill="#e0303c"/>'
                       f'<path d="M10,34 L14,28 L18,34 L22,28 L26,34 L30,28 L34,34" stroke="#efe6d0" stroke-width="2" fill="none"/>')


def marker_player():
    return svg(40, 40, f'<circle cx="20" cy="20" r="15" fill="#ffcf6b" stroke="{INK}" stroke-width="4"/>'
                       f'<path d="M14,20 L26,20 M21,14 L27,20 L21,26" stroke="{INK}" stroke-width="3" fill="none"/>')


def panel(w, h):
    # One picture per panel size, so the border and corners keep their thickness.
    return svg(w, h, f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="24" fill="#120c18" fill-opacity="0.85" '
                     f'stroke="#e8e0f0" stroke-opacity="0.8" stroke-width="3"/>')


def button():
    return svg(240, 80, f'<rect x="3" y="3" width="234" height="74" rx="18" fill="#5a3d52" stroke="{INK}" stroke-width="4"/>'
                        f'<rect x="10" y="8" width="220" height="22" rx="11" fill="#ffffff" opacity="0.12"/>'
                        f'<rect x="3" y="52" width="234" height="25" rx="12" fill="#000000" opacity="0.2"/>')


def level_art():
    m, l, cm, cv = MAPS["mansion"], MAPS["lab"], MAPS["cemetery"], MAPS["caves"]
    write("level/mansion_floor_planks", floor_planks(m))
    write("level/mansion_floor_carpet", floor_carpet(m))
    write("level/mansion_wall_stripes", wall_stripes(m))
    write("level/mansion_wall_panels", wall_panels(m))
    write("level/lab_floor_tiles", floor_tiles(l))
    write("level/lab_floor_grate", floor_tiles(l, grate=True))
    write("level/lab_wall_tiles", wall_lab(l))
    write("level/lab_wall_pipes", wall_lab(l, pipes=True))
    write("level/caves_floor_rock", floor_rock(cv))
    write("level/caves_floor_gravel", floor_rock(cv, gravel=True))
    write("level/caves_wall_rock", wall_cave(cv))
    write("level/caves_wall_roots", wall_cave(cv, roots=True))
    write("level/cemetery_ground", cemetery_ground(cm))
    write("level/cemetery_fence", cemetery_fence(cm))
    write("level/cemetery_sky", sky(cm))
    write("level/cemetery_hills", hills("#262b40", 4, 4, 5))
    write("level/cemetery_trees", trees(6))
    for name, fn, c in (("mansion_candelabra", prop_candelabra, m), ("mansion_painting", prop_painting, m),
                        ("mansion_clock", prop_clock, m), ("lab_tank", prop_tank, l), ("lab_console", prop_console, l),
                        ("lab_flasks", prop_flasks, l), ("cemetery_grave", prop_grave, cm),
                        ("cemetery_cross", prop_cross, cm), ("cemetery_lantern", prop_lantern, cm),
                        ("caves_crystal", prop_crystal, cv), ("caves_stalagmite", prop_stalagmite, cv),
                        ("caves_mushroom", prop_mushroom, cv)):
        write(f"props/{name}", fn(c))
    write("monster/monster_run1", monster("run1"))
    write("monster/monster_run2", monster("run2"))
    write("hud/coin", coin())
    write("hud/pause", pause_icon())
    write("hud/bar", bar_back())
    write("hud/bar_watch", bar_back("#3a2a33"))  # the advert card's: a dim track its gold fill runs over
    write("hud/lantern", lantern())
    write("hud/marker_monster", marker_monster())
    write("hud/marker_player", marker_player())
    for h in (110, 400, 520, 580, 620, 680):
        write(f"hud/panel_{h}", panel(560, h))
    write("hud/button", button())
    write("hud/cell", panel(120, 120))  # the frame of a shop or inventory cell


def main():
    for name in CHARACTERS:
        for pose in POSES:
            write(f"characters/{name}_{pose}", character(name, pose))
    write("hud/health_full", heart("#e0303c"))
    write("hud/health_empty", heart("#000000", empty=True))
    write("hud/icon_invulnerability", icon_shield())
    write("hud/icon_double_speed", icon_speed())
    write("effects/blood", blood())
    write("effects/reflection", reflection())
    write("effects/flash_pistol", flash("#ffcf6b"))
    write("effects/flash_zap", flash("#7dff9a"))
    write("effects/flash_magic", flash("#c89bff"))
    level_art()


if __name__ == "__main__":
    main()
    sys.exit(0)
