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
    # hip y, body lean (deg), back leg angle, front leg angle, back arm, front arm, crouch
    "run1": dict(lean=8, back_leg=-30, front_leg=35, back_arm=40, front_arm=-45, drop=0),
    "run2": dict(lean=5, back_leg=10, front_leg=-8, back_arm=-15, front_arm=20, drop=3),
    "dodge": dict(lean=-28, back_leg=-70, front_leg=80, back_arm=-80, front_arm=60, drop=30),
}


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
    arm, hand = limb(hip_x + 8, top_y + 10, p["front_arm"], 30, c["coat"], 10)
    g += arm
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


def floor_placeholder():
    return svg(288, 72, f'<rect x="0" y="0" width="288" height="72" fill="#8a6a4f"/>'
                        f'<rect x="0" y="0" width="288" height="8" fill="#a4866a"/>'
                        f'<rect x="0" y="0" width="288" height="72" fill="none" stroke="{INK}" stroke-width="3"/>')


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
    write("level/floor_placeholder", floor_placeholder())


if __name__ == "__main__":
    main()
    sys.exit(0)
