#!/usr/bin/env python3
"""Writes the pictures, animation documents and sounds of the traps and the
loot: four floor traps (fire, stone, tentacle, wood) in their idle and sprung
poses, the wood trap's lid opening, six kinds of loot and the pick-up sparkle.

Same hand as make_fight_art.py (whose helpers this borrows): dark outlines,
flat fills with one shade step away from the light, light from the upper left.
A trap lies on the floor: its canvas has the floor line on the bottom edge and
every pose of one trap shares one canvas, so its sprite never changes size.
Coins are gold with a darker rim; power-ups glow (health red, double speed
cyan, invulnerability gold).

The rule that is easy to break: a picture must never be fully transparent
(the renderer shows a placeholder for an empty picture), so the sparkle's last
frame keeps a faint glint. Trap animations call PlaySound from their sprung
and opening states: that is the only place a trap's sound is played.
Run it again after changing a picture here; the SVGs and JSONs are committed.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_fight_art as fight  # noqa: E402
from make_art import INK, shade, svg, write, line  # noqa: E402
from make_fight_art import ell, poly, eyes, group, outline, write_json  # noqa: E402

ROOT = fight.ROOT
U = 72  # pixels per world unit

# Sprite sizes in world units; the templates show them at these sizes.
TRAP_SIZE = {"fire": (1.4, 1.3), "stone": (1.4, 1.0), "tentacle": (1.3, 1.5), "wood": (1.5, 1.0)}


def canvas(kind):
    w, h = TRAP_SIZE[kind]
    return int(w * U), int(h * U)


# ---------------------------------------------------------------------------
# Traps
# ---------------------------------------------------------------------------

def flame(cx, base, h, w, outer="#ff7a1a", inner="#ffd23f"):
    d = (f"M{cx - w:.1f},{base:.1f} C{cx - w:.1f},{base - h * 0.5:.1f} {cx - w * 0.2:.1f},{base - h * 0.6:.1f} "
         f"{cx:.1f},{base - h:.1f} C{cx + w * 0.3:.1f},{base - h * 0.6:.1f} {cx + w:.1f},{base - h * 0.5:.1f} "
         f"{cx + w:.1f},{base:.1f} Z")
    ih, iw = h * 0.55, w * 0.5
    di = (f"M{cx - iw:.1f},{base:.1f} C{cx - iw:.1f},{base - ih * 0.5:.1f} {cx:.1f},{base - ih * 0.7:.1f} "
          f"{cx:.1f},{base - ih:.1f} C{cx + iw * 0.4:.1f},{base - ih * 0.6:.1f} {cx + iw:.1f},{base - ih * 0.5:.1f} "
          f"{cx + iw:.1f},{base:.1f} Z")
    return poly(d, outer) + f'<path d="{di}" fill="{inner}"/>'


def fire(pose):
    W, H = canvas("fire")
    grate_y = H - 18
    body = ""
    # Flames behind the grate: embers at rest, a column when sprung.
    heights = {"idle1": (14, 18, 12), "idle2": (18, 13, 16), "sprung1": (60, 78, 58), "sprung2": (70, 60, 74)}[pose]
    for i, h in enumerate(heights):
        cx = W * (0.28 + 0.22 * i)
        body += flame(cx, grate_y + 2, h, 13 if h < 30 else 17)
    # The grate: an iron box sunk in the floor with bars across its mouth.
    body += poly(f"M6,{grate_y} L{W - 6},{grate_y} L{W - 10},{H - 2} L10,{H - 2} Z", "#3a3340",
                 f"M{W * 0.6:.1f},{grate_y} L{W - 6},{grate_y} L{W - 10},{H - 2} L{W * 0.6:.1f},{H - 2} Z")
    for i in range(6):
        x = 14 + i * (W - 28) / 5
        body += line(x, grate_y - 3, x, grate_y + 6, "#6b6470", 3)
    glow = 0.25 if pose.startswith("idle") else 0.55
    body = f'<ellipse cx="{W / 2:.1f}" cy="{grate_y:.1f}" rx="{W * 0.48:.1f}" ry="14" fill="#ffb347" opacity="{glow}"/>' + body
    return svg(W, H, body)


def stone(pose):
    W, H = canvas("stone")
    base = H - 4
    body = ""
    # Sprung: stone spikes thrust out of the slab.
    if pose.startswith("sprung"):
        rise = 38 if pose == "sprung1" else 46
        for i in range(4):
            cx = W * (0.2 + 0.2 * i)
            top = base - 14 - rise - (6 if i % 2 else 0)
            body += poly(f"M{cx - 10:.1f},{base - 12} L{cx - 2:.1f},{top:.1f} L{cx + 10:.1f},{base - 12} Z", "#9a96a0",
                         f"M{cx:.1f},{top + 4:.1f} L{cx + 10:.1f},{base - 12} L{cx + 1:.1f},{base - 12} Z")
    else:
        # At rest: only the tips show in the cracks, easy to miss.
        for i in range(4):
            cx = W * (0.2 + 0.2 * i)
            body += poly(f"M{cx - 6:.1f},{base - 12} L{cx:.1f},{base - 20} L{cx + 6:.1f},{base - 12} Z", "#8a8690")
    # The slab: a cracked flagstone a little proud of the floor.
    body += poly(f"M4,{base - 14} L{W - 4},{base - 14} L{W - 8},{base} L8,{base} Z", "#6b6f7a",
                 f"M{W * 0.65:.1f},{base - 14} L{W - 4},{base - 14} L{W - 8},{base} L{W * 0.65:.1f},{base} Z")
    body += (f'<path d="M{W * 0.3:.1f},{base - 14} L{W * 0.36:.1f},{base - 7} L{W * 0.32:.1f},{base}" fill="none" '
             f'stroke="{INK}" stroke-width="2"/>')
    return svg(W, H, body)


def tentacle_shape(W, base, sway, height, colour="#7a3f8a"):
    """A tentacle from a puddle: a tapering S curve, suckers on its inner side."""
    pts = []
    for i in range(9):
        t = i / 8
        y = base - t * height
        x = W / 2 + math.sin(t * math.pi * 1.4) * sway * t
        pts.append((x, y, 16 * (1 - t) + 3))
    left = " ".join(f"L{x - r:.1f},{y:.1f}" for x, y, r in pts[1:])
    right = " ".join(f"L{x + r:.1f},{y:.1f}" for x, y, r in reversed(pts))
    d = f"M{pts[0][0] - pts[0][2]:.1f},{pts[0][1]:.1f} {left} {right} Z"
    body = poly(d, colour)
    for x, y, r in pts[1:7:2]:
        body += f'<circle cx="{x + r * 0.4:.1f}" cy="{y:.1f}" r="{max(2.0, r * 0.3):.1f}" fill="#e8a6d8" stroke="{INK}" stroke-width="1.5"/>'
    return body


def tentacle(pose):
    W, H = canvas("tentacle")
    base = H - 10
    body = f'<ellipse cx="{W / 2:.1f}" cy="{base:.1f}" rx="{W * 0.44:.1f}" ry="9" fill="#2a1d30" {outline()}/>'
    body += f'<ellipse cx="{W * 0.42:.1f}" cy="{base - 2:.1f}" rx="{W * 0.18:.1f}" ry="3" fill="#4a3556"/>'
    if pose.startswith("idle"):
        # At rest: the tip peeks out and a bubble or two rise.
        body += tentacle_shape(W, base, 6 if pose == "idle1" else -6, 22)
        bx = W * (0.3 if pose == "idle1" else 0.66)
        body += f'<circle cx="{bx:.1f}" cy="{base - 6:.1f}" r="4" fill="#6fd3ff" opacity="0.5" stroke="{INK}" stroke-width="1.5"/>'
    else:
        # Sprung: it lashes up and over.
        body += tentacle_shape(W, base, 26 if pose == "sprung1" else -22, H - 22)
        tip_x = W / 2 + math.sin(math.pi * 1.4) * (26 if pose == "sprung1" else -22)
        body += eyes(tip_x - 6, 20, gap=10, r=2.5, colour="#ffcf6b")
    return svg(W, H, body)


def wood(pose):
    W, H = canvas("wood")
    base = H - 4
    body = ""
    pit_top = base - 16
    # The pit under the lid: dark, with wooden stakes that show once it opens.
    body += poly(f"M6,{pit_top} L{W - 6},{pit_top} L{W - 6},{base} L6,{base} Z", "#2a1f18")
    if pose != "closed":
        for i in range(5):
            cx = W * (0.16 + 0.17 * i)
            h = 26 if pose == "open" else 40
            body += poly(f"M{cx - 7:.1f},{base - 2} L{cx:.1f},{base - h:.1f} L{cx + 7:.1f},{base - 2} Z", "#c89a5a",
                         f"M{cx:.1f},{base - h + 4:.1f} L{cx + 7:.1f},{base - 2} L{cx + 1:.1f},{base - 2} Z")
    # The lid: planks flat on the floor, or swung up on their hinges at either end.
    if pose == "closed":
        for i in range(4):
            x0 = 6 + i * (W - 12) / 4
            body += poly(f"M{x0:.1f},{pit_top - 4} L{x0 + (W - 12) / 4:.1f},{pit_top - 4} L{x0 + (W - 12) / 4:.1f},{pit_top + 6} "
                         f"L{x0:.1f},{pit_top + 6} Z", "#8a6a4f")
        body += f'<circle cx="14" cy="{pit_top + 1}" r="2.5" fill="{INK}"/><circle cx="{W - 14}" cy="{pit_top + 1}" r="2.5" fill="{INK}"/>'
    else:
        lift = 22 if pose == "open" else 30
        body += poly(f"M6,{pit_top} L12,{pit_top - lift} L20,{pit_top - lift + 2} L16,{pit_top + 2} Z", "#8a6a4f")
        body += poly(f"M{W - 6},{pit_top} L{W - 12},{pit_top - lift} L{W - 20},{pit_top - lift + 2} L{W - 16},{pit_top + 2} Z",
                     "#8a6a4f", None)
    return svg(W, H, body)


TRAP_POSES = {
    "fire": (fire, ["idle1", "idle2", "sprung1", "sprung2"]),
    "stone": (stone, ["idle1", "sprung1", "sprung2"]),
    "tentacle": (tentacle, ["idle1", "idle2", "sprung1", "sprung2"]),
    "wood": (wood, ["closed", "open", "sprung"]),
}


def trap_art():
    for kind, (fn, poses) in TRAP_POSES.items():
        for pose in poses:
            write(f"traps/{kind}_{pose}", fn(pose))


def trap_docs():
    # Every trap springs on the trigger "Spring" (the player stepped on it); the
    # sprung state's first instant plays its sound. The wood trap opens first,
    # on "Open", as the player comes near, with its creak.
    sound = [{"time": 0, "call": "PlaySound"}]
    pic = "traps/"
    docs = {
        "fire": {"entry": "Idle", "states": [
            {"name": "Idle", "length": 0.5, "loop": True, "keys": [
                {"t": 0, "picture": pic + "fire_idle1"}, {"t": 0.25, "picture": pic + "fire_idle2"}]},
            {"name": "Spring", "length": 1.2, "next": "Idle", "events": sound, "keys": [
                {"t": 0, "picture": pic + "fire_sprung1"}, {"t": 0.15, "picture": pic + "fire_sprung2"},
                {"t": 0.3, "picture": pic + "fire_sprung1"}, {"t": 0.45, "picture": pic + "fire_sprung2"},
                {"t": 0.6, "picture": pic + "fire_sprung1"}, {"t": 0.9, "picture": pic + "fire_idle2"}]}],
            "transitions": [{"from": "Idle", "to": "Spring", "trigger": "Spring"}]},
        "stone": {"entry": "Idle", "states": [
            {"name": "Idle", "length": 1, "loop": True, "keys": [{"t": 0, "picture": pic + "stone_idle1"}]},
            {"name": "Spring", "length": 0.2, "events": sound, "keys": [
                {"t": 0, "picture": pic + "stone_sprung2", "y": 0.06}, {"t": 0.1, "picture": pic + "stone_sprung1", "y": 0},
                {"t": 0.2, "y": 0}]}],
            "transitions": [{"from": "Idle", "to": "Spring", "trigger": "Spring"}]},
        "tentacle": {"entry": "Idle", "states": [
            {"name": "Idle", "length": 1.2, "loop": True, "keys": [
                {"t": 0, "picture": pic + "tentacle_idle1"}, {"t": 0.6, "picture": pic + "tentacle_idle2"}]},
            {"name": "Spring", "length": 0.9, "next": "Idle", "events": sound, "keys": [
                {"t": 0, "picture": pic + "tentacle_sprung1", "rotation": 0}, {"t": 0.2, "picture": pic + "tentacle_sprung2", "rotation": 6},
                {"t": 0.45, "picture": pic + "tentacle_sprung1", "rotation": -4}, {"t": 0.7, "picture": pic + "tentacle_idle1", "rotation": 0}]}],
            "transitions": [{"from": "Idle", "to": "Spring", "trigger": "Spring"}]},
        "wood": {"entry": "Closed", "states": [
            {"name": "Closed", "length": 1, "loop": True, "keys": [{"t": 0, "picture": pic + "wood_closed"}]},
            {"name": "Open", "length": 0.3, "events": sound, "keys": [
                {"t": 0, "picture": pic + "wood_closed", "y": 0.03}, {"t": 0.12, "picture": pic + "wood_open", "y": 0},
                {"t": 0.3, "y": 0}]},
            {"name": "Spring", "length": 0.2, "keys": [
                {"t": 0, "picture": pic + "wood_sprung", "y": 0.05}, {"t": 0.2, "y": 0}]}],
            "transitions": [{"from": "Closed", "to": "Open", "trigger": "Open"},
                            {"from": "*", "to": "Spring", "trigger": "Spring"}]},
    }
    for kind, doc in docs.items():
        write_json(f"animations/trap_{kind}.json", doc)


# ---------------------------------------------------------------------------
# Loot
# ---------------------------------------------------------------------------

GOLD = "#ffd23f"


def coin(size_px, mark):
    W = H = size_px
    c = W / 2
    r = W / 2 - 4
    body = f'<circle cx="{c:.1f}" cy="{c:.1f}" r="{r + 2:.1f}" fill="{GOLD}" opacity="0.25"/>'
    body += ell(c, c, r, r, GOLD, k=0.78)
    body += f'<circle cx="{c:.1f}" cy="{c:.1f}" r="{r * 0.72:.1f}" fill="none" stroke="{shade(GOLD, 0.7)}" stroke-width="3"/>'
    body += (f'<text x="{c:.1f}" y="{c + r * 0.36:.1f}" font-family="DejaVu Sans" font-weight="bold" font-size="{r * 1.0:.1f}" '
             f'text-anchor="middle" fill="{shade(GOLD, 0.6)}">{mark}</text>')
    body += f'<ellipse cx="{c - r * 0.4:.1f}" cy="{c - r * 0.45:.1f}" rx="{r * 0.2:.1f}" ry="{r * 0.12:.1f}" fill="#fff6c8"/>'
    return svg(W, H, body)


def coin_pile(size_px):
    """The big money: three coins stacked, the top one marked."""
    W = H = size_px
    r = W * 0.24
    body = f'<circle cx="{W / 2:.1f}" cy="{H / 2:.1f}" r="{W / 2 - 2:.1f}" fill="{GOLD}" opacity="0.2"/>'
    for cx, cy in ((W * 0.33, H * 0.64), (W * 0.67, H * 0.64), (W * 0.5, H * 0.38)):
        body += ell(cx, cy, r, r, GOLD, k=0.78)
        body += f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.7:.1f}" fill="none" stroke="{shade(GOLD, 0.7)}" stroke-width="2.5"/>'
    body += f'<ellipse cx="{W * 0.44:.1f}" cy="{H * 0.3:.1f}" rx="{r * 0.22:.1f}" ry="{r * 0.13:.1f}" fill="#fff6c8"/>'
    return svg(W, H, body)


def glow(W, H, colour):
    return (f'<circle cx="{W / 2:.1f}" cy="{H / 2:.1f}" r="{min(W, H) / 2 - 1:.1f}" fill="{colour}" opacity="0.22"/>'
            f'<circle cx="{W / 2:.1f}" cy="{H / 2:.1f}" r="{min(W, H) / 2 - 9:.1f}" fill="{colour}" opacity="0.22"/>')


def medicine():
    """A red flask with a white cross: a point of health."""
    W = H = 54
    body = glow(W, H, "#ff4a5a")
    body += poly("M21,8 L33,8 L33,18 L42,30 L42,46 L12,46 L12,30 L21,18 Z", "#d8283c", "M30,18 L42,30 L42,46 L30,46 Z")
    body += poly("M20,4 L34,4 L34,10 L20,10 Z", "#8a6a4f")
    body += '<path d="M24,27 L30,27 L30,31 L34,31 L34,37 L30,37 L30,41 L24,41 L24,37 L20,37 L20,31 L24,31 Z" fill="#fff4ee"/>'
    return svg(W, H, body)


def syringe():
    """A syringe of cyan tonic, tilted: double speed."""
    W = H = 58
    inner = glow(W, H, "#5ff0ff")
    barrel = poly("M14,23 L40,23 L40,35 L14,35 Z", "#e9f4f8", "M14,30 L40,30 L40,35 L14,35 Z", k=0.85)
    barrel += '<path d="M16,25 L32,25 L32,33 L16,33 Z" fill="#3fd9ff"/>'
    barrel += line(40, 29, 52, 29, "#c7d0d6", 2)
    barrel += poly("M6,26 L14,26 L14,32 L6,32 Z", "#2f5b5e") + poly("M2,20 L7,20 L7,38 L2,38 Z", "#2f5b5e")
    return svg(W, H, inner + group(barrel, rotate=-35, cx=W / 2, cy=H / 2))


def ankh():
    """A golden ankh: invulnerability."""
    W, H = 50, 60
    body = glow(W, H, "#ffe27a")
    body += ell(25, 16, 10, 12, "#f2b632", k=0.8)
    body += f'<ellipse cx="25" cy="16" rx="4.5" ry="6.5" fill="#2a1d30"/>'
    body += poly("M21,27 L29,27 L29,56 L21,56 Z", "#f2b632", "M25,27 L29,27 L29,56 L25,56 Z", k=0.8)
    body += poly("M8,29 L42,29 L42,37 L8,37 Z", "#f2b632", "M8,33 L42,33 L42,37 L8,37 Z", k=0.8)
    body += '<ellipse cx="20" cy="10" rx="2.5" ry="1.6" fill="#fff6c8"/>'
    return svg(W, H, body)


def sparkle(frame):
    """The pick-up: a ring of glints bursting out and fading, faint at the end."""
    W = H = 86
    c = W / 2
    spread, size, op = {1: (10, 9, 1.0), 2: (22, 8, 0.8), 3: (32, 6, 0.45), 4: (36, 4, 0.08)}[frame]
    body = ""
    if frame == 1:
        body += f'<circle cx="{c}" cy="{c}" r="16" fill="#fff6c8" opacity="0.7"/>'
    for i in range(8):
        a = math.radians(i * 45 + frame * 10)
        x, y = c + math.cos(a) * spread, c + math.sin(a) * spread
        pts = fight.star_points(x, y, size, size * 0.35, n=4, turn=0)
        body += f'<polygon points="{pts}" fill="#fff2a8" stroke="{INK}" stroke-width="1.5"/>'
    return svg(W, H, group(body, opacity=op) if op < 1 else body)


def loot_art():
    write("loot/coin_small", coin(43, "10"))
    write("loot/coin_medium", coin(50, "25"))
    write("loot/coin_big", coin_pile(58))
    write("loot/medicine", medicine())
    write("loot/syringe", syringe())
    write("loot/ankh", ankh())
    for f in range(1, 5):
        write(f"loot/pickup{f}", sparkle(f))


def loot_docs():
    # Coins wobble as they rise; power-ups bob and pulse; the sparkle plays
    # once over the first third of a second and keeps its faint last glint.
    write_json("animations/loot_coin.json", {"entry": "Rise", "states": [
        {"name": "Rise", "length": 0.4, "loop": True, "keys": [
            {"t": 0, "rotation": -12}, {"t": 0.2, "rotation": 12}, {"t": 0.4, "rotation": -12}]}]})
    write_json("animations/loot_power.json", {"entry": "Rise", "states": [
        {"name": "Rise", "length": 0.5, "loop": True, "keys": [
            {"t": 0, "x": 0, "rotation": -5}, {"t": 0.25, "x": 0.06, "rotation": 5}, {"t": 0.5, "x": 0, "rotation": -5}]}]})
    write_json("animations/loot_pickup.json", {"entry": "Pick", "states": [
        {"name": "Pick", "length": 0.36, "keys": [
            {"t": 0, "picture": "loot/pickup1"}, {"t": 0.09, "picture": "loot/pickup2"},
            {"t": 0.18, "picture": "loot/pickup3"}, {"t": 0.3, "picture": "loot/pickup4"}]}]})


# ---------------------------------------------------------------------------
# Sounds: a whoosh, a thud, a wet slap and a creak.
# ---------------------------------------------------------------------------

SOUNDS = {
    "trap_fire": {"kind": "noise", "length": 0.5, "pitch": [300, 2400], "volume": 0.45},
    "trap_stone": {"kind": "tone", "wave": "square", "length": 0.22, "pitch": [110, 40], "volume": 0.5, "vibrato": 10},
    "trap_tentacle": {"kind": "noise", "length": 0.2, "pitch": [900, 120], "volume": 0.45},
    "trap_wood": {"kind": "tone", "wave": "saw", "length": 0.45, "pitch": [180, 260], "volume": 0.35, "vibrato": 90},
}


def main():
    trap_art()
    trap_docs()
    loot_art()
    loot_docs()
    fight.add_sounds(SOUNDS)


if __name__ == "__main__":
    main()
    sys.exit(0)
