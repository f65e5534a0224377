#!/usr/bin/env python3
"""Writes the pictures and animation documents of the boss fights: the Hunter
in its poses, its fireball, the Spider's web (flying and caught), the Nya's
fire.

Same hand as make_fight_art.py: dark outlines, flat fills with one shade step
away from the light, light from the upper left. The Hunter faces LEFT, towards
the player who runs in from the left (its behaviour mirrors the picture at each
turn); the fireball's flame trails to the right, so it flies left as drawn.
Every pose of the Hunter shares one canvas (4.5 x 4 units at 72 px a unit).

The rule that is easy to break: a picture must never be fully transparent, so
the last death frame keeps a faint body.
Run it again after changing a picture here; the SVGs and JSONs are committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art  # noqa: E402
from make_art import INK, shade, svg, write  # noqa: E402
from make_fight_art import add_sounds, ell, poly, eyes, group, outline, write_json  # noqa: E402

U = 72
HUNTER_W, HUNTER_H = int(4.5 * U), 4 * U
CLOAK, SKIN, WING, EMBER = "#3a2a4a", "#b89a7a", "#5a2f3a", "#ff8a3d"


def wing(side, beat):
    """A bat wing from the shoulder; beat -1 up, 0 level, 1 down."""
    sx, sy = (170, 118) if side > 0 else (150, 118)
    reach = 130 * side
    tip_y = sy - 70 + beat * 85
    mid_y = sy - 30 + beat * 50
    d = (f"M{sx},{sy} L{sx + reach * 0.55:.0f},{mid_y - 20:.0f} L{sx + reach:.0f},{tip_y:.0f} "
         f"Q{sx + reach * 0.8:.0f},{tip_y + 40:.0f} {sx + reach * 0.75:.0f},{tip_y + 55:.0f} "
         f"Q{sx + reach * 0.55:.0f},{mid_y + 20:.0f} {sx + reach * 0.45:.0f},{mid_y + 40:.0f} "
         f"Q{sx + reach * 0.25:.0f},{sy + 10:.0f} {sx + 10 * side},{sy + 40} Z")
    colour = WING if side < 0 else shade(WING, 0.8)
    return poly(d, colour, None)


def hunter(pose):
    """A hooded hunter on bat wings, a lantern of fire in its fore hand."""
    beat = {"fly1": -1, "fly2": 0, "fly3": 1, "hurt": 0, "dead": 0.6}[pose]
    s = ""
    # The far wing behind the body, the near one over it.
    s += wing(1, beat)
    body = ""
    # Cloak: a long hood and a tattered hem.
    body += poly("M160,70 Q128,92 128,150 Q126,200 112,232 L132,222 L146,240 L160,224 L176,242 L188,222 L204,230 "
                 "Q190,196 190,150 Q192,96 160,70 Z", CLOAK,
                 "M170,80 Q190,110 190,150 Q190,196 204,230 L188,222 L176,242 L172,120 Z")
    # The face in the hood's shadow: two ember eyes, a grim mouth.
    body += ell(152, 112, 19, 22, shade(SKIN, 0.55), False)
    glow = EMBER if pose not in ("hurt", "dead") else None
    body += eyes(140, 108, 12, 3.6, INK if pose != "dead" else shade(SKIN, 0.4), glow)
    mouth = "M141,124 Q148,118 156,124" if pose != "hurt" else "M141,121 Q148,130 156,121"
    body += f'<path d="{mouth}" stroke="{INK}" stroke-width="2.6" fill="none" stroke-linecap="round"/>'
    # Fore arm with the fire lantern, reaching left.
    arm = "M138,150 Q112,156 96,150" if pose != "hurt" else "M138,150 Q118,140 104,128"
    body += f'<path d="{arm}" stroke="{INK}" stroke-width="15" fill="none" stroke-linecap="round"/>'
    body += f'<path d="{arm}" stroke="{shade(CLOAK, 1.25)}" stroke-width="9" fill="none" stroke-linecap="round"/>'
    hx, hy = (92, 150) if pose != "hurt" else (100, 126)
    if pose != "dead":
        body += f'<circle cx="{hx}" cy="{hy}" r="17" fill="{EMBER}" opacity="0.45"/>'
        body += ell(hx, hy, 10, 11, "#ffd26b", False)
    body += ell(hx + 6, hy + 2, 6, 6, SKIN, False)
    rot = {"fly1": -4, "fly2": 0, "fly3": 4, "hurt": 14, "dead": 60}[pose]
    s += group(body, rot, 160, 160)
    s += wing(-1, beat)
    return HUNTER_W, HUNTER_H, s


def fireball():
    """Flies left as drawn: a hot core ahead, the flame licking back to the right."""
    W, H = 86, 50
    s = ('<path d="M20,25 Q40,2 84,12 Q62,22 80,26 Q62,30 84,40 Q40,48 20,25 Z" fill="#ff6a2b" '
         f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    s += '<path d="M24,25 Q42,12 66,18 Q52,25 66,32 Q42,38 24,25 Z" fill="#ffb347"/>'
    s += ell(24, 25, 14, 14, "#ffe38a", False) + f'<circle cx="24" cy="25" r="14" fill="none" {outline()}/>'
    return W, H, s


def web(caught):
    """The Spider's web: a wheel of threads; caught, it stretches and sags."""
    W, H = 100, 100
    cx, cy, r = 50, 50, 44
    squash = 0.8 if caught else 1.0
    s = ""
    for k in range(8):
        a = math.radians(k * 45 + 10)
        s += (f'<line x1="{cx}" y1="{cy}" x2="{cx + math.cos(a) * r:.1f}" y2="{cy + math.sin(a) * r * squash:.1f}" '
              f'stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
        s += (f'<line x1="{cx}" y1="{cy}" x2="{cx + math.cos(a) * r:.1f}" y2="{cy + math.sin(a) * r * squash:.1f}" '
              f'stroke="#e8e6f0" stroke-width="2.2" stroke-linecap="round"/>')
    for rr in (14, 26, 38):
        pts = " ".join(f"{cx + math.cos(math.radians(k * 45 + 10)) * rr:.1f},"
                       f"{cy + math.sin(math.radians(k * 45 + 10)) * rr * squash + (6 if caught else 0):.1f}"
                       for k in range(9))
        s += f'<polyline points="{pts}" fill="none" stroke="{INK}" stroke-width="4.5"/>'
        s += f'<polyline points="{pts}" fill="none" stroke="#e8e6f0" stroke-width="2"/>'
    return W, H, s


def nya_fire():
    """The Nya's fire: a violet flame bolt flying left."""
    W, H = 90, 54
    s = ('<path d="M14,27 Q30,4 88,10 Q66,22 86,27 Q66,32 88,44 Q30,50 14,27 Z" fill="#8a4ad0" '
         f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    s += '<path d="M20,27 Q36,14 64,18 Q50,27 64,36 Q36,40 20,27 Z" fill="#d07dff"/>'
    s += ell(20, 27, 10, 10, "#f4d8ff", False)
    return W, H, s


def save(name, drawing):
    w, h, body = drawing
    write(name, svg(w, h, body))


def art():
    for pose in ("fly1", "fly2", "fly3", "hurt", "dead"):
        save(f"bosses/hunter_{pose}", hunter(pose))
    # The death's fade: the fallen body, fainter each frame.
    w, h, body = hunter("dead")
    for i, o in enumerate((0.6, 0.35, 0.15), 1):
        write(f"bosses/hunter_fade{i}", svg(w, h, group(body, opacity=o)))
    save("bosses/fireball", fireball())
    save("bosses/web_fly", web(False))
    save("bosses/web_hit", web(True))
    save("bosses/nya_fire", nya_fire())


def hunter_doc():
    """States the boss frame names: RunBackwards_Spider (the flight every boss
    enters in), Death; FlySpeed beats the wings faster during the wind-up."""
    pic = "bosses/hunter"
    fly = {"name": "RunBackwards_Spider", "length": 0.45, "loop": True, "speed": "FlySpeed", "keys": [
        {"t": 0, "picture": f"{pic}_fly1", "x": 0, "y": 0.12, "rotation": 0},
        {"t": 0.15, "picture": f"{pic}_fly2", "y": 0},
        {"t": 0.3, "picture": f"{pic}_fly3", "y": -0.12},
        {"t": 0.45, "picture": f"{pic}_fly1", "y": 0.12},
    ]}
    death = {"name": "Death", "length": 1.4, "keys": [
        {"t": 0, "picture": f"{pic}_hurt", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.2, "x": 0.2, "y": 0.3, "rotation": -8},
        {"t": 0.6, "picture": f"{pic}_dead", "x": 0.3, "y": -1.2, "rotation": -20},
        {"t": 0.9, "picture": f"{pic}_fade1"},
        {"t": 1.15, "picture": f"{pic}_fade2"},
        {"t": 1.4, "picture": f"{pic}_fade3", "x": 0.3, "y": -1.2, "rotation": -20},
    ]}
    return {"entry": "RunBackwards_Spider", "parameters": {"FlySpeed": 1}, "states": [fly, death],
            "transitions": [{"from": "*", "to": "Death", "trigger": "Death"}]}


def web_doc():
    return {"entry": "Fly", "states": [
        {"name": "Fly", "length": 0.4, "loop": True, "keys": [
            {"t": 0, "picture": "bosses/web_fly", "rotation": 0}, {"t": 0.4, "rotation": -90}]},
        {"name": "Hit", "length": 1, "loop": True, "keys": [{"t": 0, "picture": "bosses/web_hit", "rotation": 0}]}],
        "transitions": [{"from": "Fly", "to": "Hit", "trigger": "Hit"}]}


def flame_doc(picture):
    """A flying flame flickers: a small wobble of its rotation and height."""
    return {"entry": "Fly", "states": [{"name": "Fly", "length": 0.3, "loop": True, "keys": [
        {"t": 0, "picture": picture, "y": 0, "rotation": 0}, {"t": 0.1, "y": 0.04, "rotation": 4},
        {"t": 0.2, "y": -0.04, "rotation": -4}, {"t": 0.3, "y": 0, "rotation": 0}]}]}


SOUNDS = {
    "boss_warning": {"kind": "notes", "wave": "square", "notes": [[220, 0.16], [208, 0.16], [220, 0.16], [165, 0.4]],
                     "volume": 0.4},
    "hunter_pain": {"kind": "tone", "wave": "square", "length": 0.25, "pitch": [260, 150], "volume": 0.45, "vibrato": 35},
    "hunter_death": {"kind": "tone", "wave": "square", "length": 1.1, "pitch": [240, 40], "volume": 0.5, "vibrato": 25},
    "hunter_rush": {"kind": "noise", "length": 0.6, "pitch": [300, 2400], "volume": 0.45},
    "hunter_fireball": {"kind": "noise", "length": 0.25, "pitch": [1800, 300], "volume": 0.4},
}


def main():
    art()
    write_json("animations/boss_hunter.json", hunter_doc())
    write_json("animations/boss_web.json", web_doc())
    write_json("animations/boss_fireball.json", flame_doc("bosses/fireball"))
    write_json("animations/boss_nya_fire.json", flame_doc("bosses/nya_fire"))
    add_sounds(SOUNDS)


if __name__ == "__main__":
    main()
    sys.exit(0)
