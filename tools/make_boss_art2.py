#!/usr/bin/env python3
"""Writes the pictures, animation documents and sounds of the Nya and the
Spider: the Nya in her poses (running, throwing, her burning special), the
Spider (walking, idling, spitting a web, hanging on its thread) and the small
spiders it sends.

Same hand as make_boss_art.py: dark outlines, flat fills with one shade step
away from the light, light from the upper left. Both bosses face LEFT, towards
the player who runs in from the left; so does the small spider, whose
right-running template mirrors its picture. Every pose of one figure shares
one canvas (72 px a unit), feet on the bottom edge.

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
NYA_W, NYA_H = 4 * U, int(4.5 * U)
SPIDER_W, SPIDER_H = int(5.5 * U), int(3.5 * U)
SMALL_W, SMALL_H = int(1.3 * U), int(0.9 * U)
CLOAK, FUR, SKIN, FLAME, FLAME_HOT = "#4a2466", "#2a2230", "#d9b89c", "#8a4ad0", "#d07dff"
CHITIN, CHITIN_LIGHT, MARK = "#2b2233", "#4d3d5c", "#9a1f3a"


def stroke(d, width, colour):
    return (f'<path d="{d}" stroke="{INK}" stroke-width="{width + 5}" fill="none" stroke-linecap="round" '
            f'stroke-linejoin="round"/><path d="{d}" stroke="{colour}" stroke-width="{width}" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def flame(cx, cy, r, hot=False):
    """A violet flame tongue pointing up."""
    d = (f"M{cx - r:.0f},{cy:.0f} Q{cx - r:.0f},{cy - r * 1.4:.0f} {cx:.0f},{cy - r * 2.6:.0f} "
         f"Q{cx + r:.0f},{cy - r * 1.4:.0f} {cx + r:.0f},{cy:.0f} Q{cx:.0f},{cy + r * 0.8:.0f} {cx - r:.0f},{cy:.0f} Z")
    s = f'<path d="{d}" fill="{FLAME}" {outline()}/>'
    s += ell(cx, cy - r * 0.5, r * 0.45, r * 0.7, FLAME_HOT if not hot else "#f4d8ff", False)
    return s


def nya(pose):
    """A cat-eared fire witch in a violet cloak, running left; her tail behind."""
    stride = {"run1": 1, "run2": -1, "throw": 0.4, "special": 0.6, "hurt": 0, "dead": 0}[pose]
    s = ""
    if pose == "special":
        # The burning special: she runs wrapped in her own fire.
        s += f'<ellipse cx="150" cy="190" rx="120" ry="140" fill="{FLAME}" opacity="0.28"/>'
        for cx, cy, r in ((70, 300, 22), (230, 300, 24), (60, 200, 18), (240, 190, 20), (150, 90, 22)):
            s += flame(cx, cy, r)
    body = ""
    # The tail, curling up behind her (to the right).
    body += stroke("M190,230 Q250,230 256,180 Q262,140 238,128", 11, FUR)
    # Legs: a stride in boots.
    for k, (dx, lift) in enumerate(((-26 * stride, 0), (26 * stride, 10 * abs(stride)))):
        colour = FUR if k else shade(FUR, 1.3)
        body += stroke(f"M150,240 L{150 + dx:.0f},{282 - lift:.0f} L{150 + dx * 1.3:.0f},{312 - lift:.0f}", 13, colour)
        body += ell(150 + dx * 1.3 - 7, 313 - lift, 14, 7, INK, False)
    # The cloak: a wide bell, its hem blown back.
    body += poly("M150,110 Q112,140 104,200 Q98,238 90,256 L122,248 L142,262 L164,248 L196,262 L214,244 "
                 "Q200,200 196,160 Q190,120 150,110 Z", CLOAK,
                 "M162,118 Q190,130 196,160 Q200,200 214,244 L196,262 L174,140 Z")
    body += poly("M132,150 Q150,140 170,150 L166,176 Q150,182 134,176 Z", shade(CLOAK, 1.35))
    # The head, the ears, the face looking left.
    body += ell(146, 88, 34, 32, SKIN)
    body += poly("M120,70 L112,30 L140,58 Z", FUR) + poly("M158,56 L178,22 L180,66 Z", FUR)
    body += poly("M120,66 L118,44 L132,60 Z", "#c97a9a") + poly("M164,56 L175,36 L175,62 Z", "#c97a9a")
    body += poly("M112,86 Q116,52 150,54 Q184,58 182,92 Q170,74 150,72 Q128,72 112,86 Z", FUR)
    glow = FLAME_HOT if pose in ("special", "throw") else None
    eye_colour = INK if pose != "dead" else shade(SKIN, 0.5)
    if pose == "hurt":
        body += f'<path d="M122,88 L134,96 M134,88 L122,96 M146,88 L158,96 M158,88 L146,96" stroke="{INK}" stroke-width="3.5"/>'
    else:
        body += eyes(126, 92, 22, 4.5, eye_colour, glow)
    mouth = "M128,108 Q134,114 140,108 Q146,114 152,108" if pose not in ("hurt", "dead") else "M128,112 Q140,104 152,112"
    body += f'<path d="{mouth}" stroke="{INK}" stroke-width="2.6" fill="none" stroke-linecap="round"/>'
    body += f'<path d="M112,104 L92,100 M112,110 L92,112" stroke="{INK}" stroke-width="2"/>'
    # The throwing arm: held back, or flung forward (left) with the fire leaving it.
    if pose == "throw":
        body += stroke("M138,150 Q104,150 70,140", 12, CLOAK)
        body += ell(66, 140, 9, 9, SKIN, False)
        body += flame(56, 150, 16, True)
    elif pose == "special":
        body += stroke("M138,150 Q110,170 96,196", 12, CLOAK)
        body += flame(94, 210, 14, True)
    else:
        arm = "M138,150 Q120,176 126,200" if pose != "hurt" else "M138,150 Q112,130 100,112"
        body += stroke(arm, 12, CLOAK)
        body += flame(126 if pose != "hurt" else 100, 212 if pose != "hurt" else 122, 9)
    rot = {"run1": -6, "run2": -3, "throw": -12, "special": -14, "hurt": 12, "dead": 78}[pose]
    dy = 40 if pose == "dead" else 0
    s += group(body, rot, 150, 300, 0, dy)
    return NYA_W, NYA_H, s


def leg(x, y, knee, foot, near):
    colour = CHITIN_LIGHT if near else CHITIN
    return stroke(f"M{x:.0f},{y:.0f} L{knee[0]:.0f},{knee[1]:.0f} L{foot[0]:.0f},{foot[1]:.0f}", 9 if near else 8, colour)


def spider(pose):
    """A great house spider facing left: a small head with many eyes, a round
    marked abdomen behind, eight jointed legs on the floor."""
    s = ""
    phase = {"walk1": 1, "walk2": -1, "idle": 0, "attack": 0, "hurt": 0, "dead": 0}[pose]
    cx, cy = 200, 150
    # Far legs, then the body, then the near legs.
    spread = [(-1.0, 1), (-0.45, -1), (0.1, 1), (0.65, -1)]
    legs_far, legs_near = "", ""
    for i, (a, ph) in enumerate(spread):
        step = 14 * phase * ph
        raise_front = pose == "attack" and i == 0
        for near in (False, True):
            k = 1 if near else 0.82
            hx = cx + a * 60 * k
            knee = (cx + a * 150 * k + step, 70 + (10 if near else 20))
            foot = (cx + a * 190 * k + step * 1.5, 246 if near else 238)
            if raise_front:
                knee = (cx - 120 * k, 60)
                foot = (cx - 170 * k, 30 + (0 if near else 14))
            if pose == "dead":
                knee = (cx + a * 80 * k, 110)
                foot = (cx + a * 60 * k, 70)
            line = leg(hx, cy, knee, foot, near)
            if near:
                legs_near += line
            else:
                legs_far += line
    s += legs_far
    # The abdomen with its red hourglass mark, the head ahead of it.
    s += ell(cx + 70, cy - 18, 86, 70, CHITIN_LIGHT)
    s += poly(f"M{cx + 60},{cy - 60} L{cx + 84},{cy - 60} L{cx + 74},{cy - 22} L{cx + 86},{cy + 16} L{cx + 58},{cy + 16} "
              f"L{cx + 70},{cy - 22} Z", MARK)
    s += ell(cx - 40, cy + 6, 52, 42, CHITIN)
    glow = "#ff4a6a" if pose not in ("dead",) else None
    eye_colour = "#ff2a4a" if pose != "dead" else shade(CHITIN_LIGHT, 0.8)
    s += eyes(cx - 78, cy - 8, 14, 5, eye_colour, glow)
    s += eyes(cx - 64, cy - 20, 10, 3.5, eye_colour, None)
    # Fangs: open when spitting.
    if pose == "attack":
        s += poly(f"M{cx - 90},{cy + 20} L{cx - 104},{cy + 44} L{cx - 84},{cy + 30} Z", "#e8e6f0")
        s += poly(f"M{cx - 74},{cy + 26} L{cx - 80},{cy + 50} L{cx - 66},{cy + 32} Z", "#e8e6f0")
        s += f'<circle cx="{cx - 100}" cy="{cy + 36}" r="9" fill="#e8e6f0" {outline()}/>'
    else:
        s += poly(f"M{cx - 86},{cy + 24} L{cx - 92},{cy + 40} L{cx - 78},{cy + 30} Z", "#e8e6f0")
    if pose == "hurt":
        s += f'<path d="M{cx - 84},{cy - 16} L{cx - 70},{cy - 2} M{cx - 70},{cy - 16} L{cx - 84},{cy - 2}" stroke="#ffdede" stroke-width="3"/>'
    s += legs_near
    if pose == "dead":
        return SPIDER_W, SPIDER_H, group(s, 180, cx, cy + 20, 0, -10)
    lift = {"walk1": -4, "walk2": 4}.get(pose, 0)
    return SPIDER_W, SPIDER_H, group(s, 0, 0, 0, 0, lift)


def small_spider(pose):
    """The small spider, facing left: a round body, red eyes, eight legs."""
    W, H = SMALL_W, SMALL_H
    phase = {"run1": 1, "run2": -1, "idle": 0, "attack": 0, "hurt": 0, "dead": 0}[pose]
    cx, cy = 44, 40
    s = ""
    for i, a in enumerate((-1.0, -0.4, 0.3, 0.9)):
        ph = 1 if i % 2 == 0 else -1
        step = 5 * phase * ph
        knee = (cx + a * 26 + step, 22)
        foot = (cx + a * 38 + step * 1.4, 62)
        if pose == "attack" and i == 0:
            knee, foot = (cx - 30, 18), (cx - 40, 34)
        if pose == "dead":
            knee, foot = (cx + a * 16, 30), (cx + a * 12, 16)
        s += (f'<path d="M{cx + a * 8:.0f},{cy} L{knee[0]:.0f},{knee[1]:.0f} L{foot[0]:.0f},{foot[1]:.0f}" '
              f'stroke="{INK}" stroke-width="4" fill="none" stroke-linejoin="round" stroke-linecap="round"/>')
    s += ell(cx + 10, cy - 4, 20, 16, CHITIN_LIGHT)
    s += ell(cx - 12, cy + 2, 13, 11, CHITIN)
    s += eyes(cx - 20, cy - 1, 7, 2.5, "#ff2a4a" if pose != "dead" else shade(CHITIN_LIGHT, 0.8), None)
    if pose == "dead":
        return W, H, group(s, 180, cx, cy + 6, 0, 0)
    return W, H, s


def thread():
    """The Spider's silk, up out of view."""
    W, H = 10, 14 * U
    return W, H, (f'<rect x="3" y="0" width="4" height="{H}" fill="{INK}"/>'
                  f'<rect x="4" y="0" width="2" height="{H}" fill="#e8e6f0" opacity="0.85"/>')


def save(name, drawing):
    w, h, body = drawing
    write(name, svg(w, h, body))


def fades(name, drawing):
    w, h, body = drawing
    for i, o in enumerate((0.6, 0.35, 0.15), 1):
        write(f"{name}_fade{i}", svg(w, h, group(body, opacity=o)))


def art():
    for pose in ("run1", "run2", "throw", "special", "hurt", "dead"):
        save(f"bosses/nya_{pose}", nya(pose))
    fades("bosses/nya", nya("dead"))
    for pose in ("walk1", "walk2", "idle", "attack", "hurt", "dead"):
        save(f"bosses/spider_{pose}", spider(pose))
    fades("bosses/spider", spider("dead"))
    for pose in ("run1", "run2", "idle", "attack", "hurt", "dead"):
        save(f"bosses/small_spider_{pose}", small_spider(pose))
    fades("bosses/small_spider", small_spider("dead"))
    save("bosses/spider_thread", thread())


def death(pic, length, sink, turn):
    return {"name": "Death", "length": length, "keys": [
        {"t": 0, "picture": f"{pic}_hurt", "x": 0, "y": 0, "rotation": 0},
        {"t": length * 0.15, "x": 0.15, "y": 0.2, "rotation": turn * 0.3},
        {"t": length * 0.45, "picture": f"{pic}_dead", "x": 0.2, "y": sink, "rotation": turn},
        {"t": length * 0.65, "picture": f"{pic}_fade1"},
        {"t": length * 0.82, "picture": f"{pic}_fade2"},
        {"t": length, "picture": f"{pic}_fade3", "x": 0.2, "y": sink, "rotation": turn},
    ]}


def nya_doc():
    """RunBackwards_Spider (her run, the state every boss enters in), Attack
    (the throw; ActualAttack as the fire leaves her hand), Special (the
    burning run), Death."""
    pic = "bosses/nya"
    run = {"name": "RunBackwards_Spider", "length": 0.4, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_run1", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.1, "y": 0.1},
        {"t": 0.2, "picture": f"{pic}_run2", "y": 0},
        {"t": 0.3, "y": 0.1},
        {"t": 0.4, "y": 0}]}
    attack = {"name": "Attack", "length": 0.55, "next": "RunBackwards_Spider", "keys": [
        {"t": 0, "picture": f"{pic}_run1", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.15, "x": 0.15, "rotation": 6},
        {"t": 0.25, "picture": f"{pic}_throw", "x": -0.1, "rotation": -4},
        {"t": 0.45, "x": 0, "rotation": 0},
        {"t": 0.55, "picture": f"{pic}_run2"}],
        "events": [{"time": 0.27, "call": "ActualAttack"}]}
    special = {"name": "Special", "length": 0.5, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_special", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.125, "y": 0.08, "rotation": 2},
        {"t": 0.25, "y": 0, "rotation": 0},
        {"t": 0.375, "y": 0.08, "rotation": -2},
        {"t": 0.5, "y": 0, "rotation": 0}]}
    return {"entry": "RunBackwards_Spider", "states": [run, attack, special, death(pic, 1.4, -0.6, 10)],
            "transitions": [
                {"from": "RunBackwards_Spider", "to": "Attack", "trigger": "Attack"},
                {"from": "RunBackwards_Spider", "to": "Special", "trigger": "Special"},
                {"from": "Attack", "to": "Special", "trigger": "Special"},
                {"from": "*", "to": "Death", "trigger": "Death"}]}


def spider_doc():
    """RunBackwards_Spider (its walk, the state every boss enters in), Idle
    (standing while the player stands), Attack (the spit; ActualShootWeb as
    the web leaves), Death."""
    pic = "bosses/spider"
    walk = {"name": "RunBackwards_Spider", "length": 0.36, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_walk1", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.18, "picture": f"{pic}_walk2"},
        {"t": 0.36, "picture": f"{pic}_walk1"}]}
    idle = {"name": "Idle", "length": 1.2, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.6, "y": -0.05},
        {"t": 1.2, "y": 0}]}
    attack = {"name": "Attack", "length": 0.6, "next": "RunBackwards_Spider", "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.2, "picture": f"{pic}_attack", "x": 0.15, "rotation": -5},
        {"t": 0.3, "x": -0.1, "rotation": 2},
        {"t": 0.5, "x": 0, "rotation": 0},
        {"t": 0.6, "picture": f"{pic}_walk1"}],
        "events": [{"time": 0.3, "call": "ActualShootWeb"}]}
    living = ["RunBackwards_Spider", "Idle", "Attack"]
    tr = [{"from": f, "to": "RunBackwards_Spider", "trigger": "Run"} for f in ("Idle", "Attack")]
    tr += [{"from": f, "to": "Idle", "trigger": "Idle"} for f in ("RunBackwards_Spider", "Attack")]
    tr += [{"from": f, "to": "Attack", "trigger": "Attack"} for f in living]
    tr += [{"from": "*", "to": "Death", "trigger": "Death"}]
    return {"entry": "RunBackwards_Spider", "states": [walk, idle, attack, death(pic, 1.4, -0.2, 0)], "transitions": tr}


def small_spider_doc():
    pic = "bosses/small_spider"
    run = {"name": "Run", "length": 0.2, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_run1", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.1, "picture": f"{pic}_run2", "y": 0.04},
        {"t": 0.2, "picture": f"{pic}_run1", "y": 0}]}
    idle = {"name": "Idle", "length": 0.8, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0}, {"t": 0.4, "y": 0.03}, {"t": 0.8, "y": 0}]}
    attack = {"name": "Attack", "length": 0.5, "next": "Idle", "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.15, "picture": f"{pic}_attack", "x": 0.08, "rotation": -8},
        {"t": 0.22, "x": -0.12, "rotation": 4},
        {"t": 0.4, "picture": f"{pic}_idle", "x": 0, "rotation": 0}],
        "events": [{"time": 0.22, "call": "DealDamageToPlayer"}]}
    d = death(pic, 0.8, -0.1, 0)
    living = ["Run", "Idle", "Attack"]
    tr = [{"from": f, "to": t, "trigger": t} for t in living for f in living]
    tr += [{"from": "*", "to": "Death", "trigger": "Death"}]
    return {"entry": "Run", "states": [run, idle, attack, d], "transitions": tr}


SOUNDS = {
    "nya_pain": {"kind": "tone", "wave": "triangle", "length": 0.22, "pitch": [880, 520], "volume": 0.45, "vibrato": 40},
    "nya_death": {"kind": "tone", "wave": "triangle", "length": 1.0, "pitch": [900, 120], "volume": 0.5, "vibrato": 30},
    "spider_pain": {"kind": "tone", "wave": "square", "length": 0.2, "pitch": [180, 110], "volume": 0.45, "vibrato": 50},
    "spider_death": {"kind": "tone", "wave": "square", "length": 1.1, "pitch": [200, 35], "volume": 0.5, "vibrato": 45},
    "small_spider_death": {"kind": "noise", "length": 0.18, "pitch": [2600, 600], "volume": 0.35},
}


def main():
    art()
    write_json("animations/boss_nya.json", nya_doc())
    write_json("animations/boss_spider.json", spider_doc())
    write_json("animations/boss_small_spider.json", small_spider_doc())
    add_sounds(SOUNDS)


if __name__ == "__main__":
    main()
    sys.exit(0)
