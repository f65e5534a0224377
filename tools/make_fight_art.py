#!/usr/bin/env python3
"""Writes the pictures and animation documents of the fight: the enemies of
each map, the bullets, hits and splashes, and the characters' shooting poses.

Same hand as make_art.py (whose helpers this borrows): dark outlines, flat
fills with one shade step away from the light, light from the upper left.
Enemies face RIGHT, towards the player, like the characters: a melee enemy's
behaviour mirrors it by its direction (1 = moving right keeps the picture as
drawn) and a ranged enemy always comes from behind. Every frame of one enemy
shares one canvas, so its sprite size never changes between poses; the canvas
is 72 px per world unit with the feet on the bottom edge (see SIZES).

The rule that is easy to break: a picture must never be fully transparent
(the renderer shows a placeholder for an empty picture), so the last death
frame keeps a faint body.
Run it again after changing a picture here; the SVGs and JSONs are committed.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art  # noqa: E402
from make_art import INK, shade, svg, write, line  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
U = 72  # pixels per world unit

# Sprite sizes in world units (width, height) for the templates that show them.
SIZES = {}


def outline(extra=""):
    return f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"{extra}'


def ell(cx, cy, rx, ry, fill, shaded=True, k=0.72):
    """An ellipse with its shade crescent on the lower right, then its outline."""
    s = f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}"/>'
    if shaded:
        s += (f'<path d="M{cx:.1f},{cy - ry:.1f} A{rx:.1f},{ry:.1f} 0 0 1 {cx:.1f},{cy + ry:.1f} '
              f'A{rx * 0.55:.1f},{ry:.1f} 0 0 0 {cx:.1f},{cy - ry:.1f} Z" fill="{shade(fill, k)}"/>')
    s += f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="none" {outline()}/>'
    return s


def poly(d, fill, shade_d=None, k=0.72):
    """A path with an optional shade shape inside it, outlined last."""
    s = f'<path d="{d}" fill="{fill}"/>'
    if shade_d:
        s += f'<path d="{shade_d}" fill="{shade(fill, k)}"/>'
    s += f'<path d="{d}" fill="none" {outline()}/>'
    return s


def limb(x, y, angle, length, colour, width):
    a = math.radians(angle)
    end = (x + math.sin(a) * length, y + math.cos(a) * length)
    return line(x, y, end[0], end[1], colour, width), end


def joint(x, y, a1, l1, a2, l2, colour, width):
    """A two-part limb (upper and lower), angles in degrees from straight down."""
    s1, e1 = limb(x, y, a1, l1, colour, width)
    s2, e2 = limb(e1[0], e1[1], a2, l2, colour, width * 0.9)
    return s1 + s2, e2


def eyes(x, y, gap=7, r=3, colour=INK, glow=None):
    s = ""
    for dx in (0, gap):
        if glow:
            s += f'<circle cx="{x + dx:.1f}" cy="{y:.1f}" r="{r + 2.5:.1f}" fill="{glow}" opacity="0.45"/>'
        s += f'<ellipse cx="{x + dx:.1f}" cy="{y:.1f}" rx="{r * 0.8:.1f}" ry="{r:.1f}" fill="{colour}"/>'
    return s


def group(body, rotate=0, cx=0, cy=0, dx=0, dy=0, opacity=1.0):
    t = []
    if dx or dy:
        t.append(f"translate({dx:.1f} {dy:.1f})")
    if rotate:
        t.append(f"rotate({rotate:.1f} {cx:.1f} {cy:.1f})")
    attrs = f' transform="{" ".join(t)}"' if t else ""
    if opacity < 1:
        attrs += f' opacity="{opacity:.2f}"'
    return f"<g{attrs}>{body}</g>"


# ---------------------------------------------------------------------------
# Enemies. Each drawing function takes a pose name and returns the SVG body on
# a W x H canvas, feet (or the lowest point of a floater's hover) near the bottom.
# Poses: run1, run2, idle, attack (melee strike) or shoot (ranged), hurt.
# ---------------------------------------------------------------------------

MANSION = dict(back="#241a2e", wall="#5a3d52", floor="#8a6a4f", accent="#ffcf6b")
LAB = dict(back="#132428", wall="#2f5b5e", floor="#9fb7b0", accent="#7dff9a")
CEMETERY = dict(back="#1a1f33", wall="#3d4254", floor="#6b6f7a", accent="#ffb347")
CAVES = dict(back="#1d1712", wall="#4a3a2c", floor="#7c6650", accent="#6fd3ff")


def butler(pose):
    """Mansion melee: a ghostly butler in a tailcoat, gliding on a wisp, a silver tray."""
    W, H = 160, 176
    ghost, coat = "#d7cfee", "#2e2236"
    bob = {"run1": 0, "run2": -4, "idle": -2, "attack": 0, "hurt": 0}[pose]
    lean = {"run1": 10, "run2": 8, "idle": 2, "attack": 16, "hurt": -14}[pose]
    s = ""
    # The wisp he glides on instead of legs.
    sway = 10 if pose == "run1" else -8 if pose == "run2" else 0
    s += poly(f"M58,{118 + bob} Q{50 + sway},150 {40 + sway},172 Q{70 + sway * 0.5},160 {92},{118 + bob} Z", ghost,
              f"M80,{120 + bob} Q{72 + sway * 0.5},150 {50 + sway},170 Q{72 + sway * 0.5},158 {92},{118 + bob} Z", 0.8)
    g = ""
    top = 50 + bob
    # Back arm, in the shade colour.
    back = {"run1": (-30, 40), "run2": (30, -20), "idle": (70, 80), "attack": (150, 170), "hurt": (-60, -40)}[pose]
    arm, hand = joint(70, top + 12, back[0], 26, back[1], 22, shade(coat, 0.8), 11)
    g += arm + ell(hand[0], hand[1], 6, 6, shade(ghost), False)
    # Tailcoat body: narrow shoulders, long tails behind.
    g += poly(f"M56,{top} Q48,{top + 40} 44,{top + 78} L34,{top + 96} L60,{top + 80} L94,{top + 78} "
              f"Q96,{top + 40} 88,{top} Z", coat,
              f"M78,{top + 2} Q86,{top + 40} 84,{top + 78} L94,{top + 78} Q96,{top + 40} 88,{top} Z")
    g += f'<path d="M72,{top + 2} L80,{top + 2} L84,{top + 60} L76,{top + 66} L70,{top + 60} Z" fill="#e8e0f0"/>'
    g += f'<path d="M68,{top + 6} L76,{top + 11} L84,{top + 6} L84,{top + 16} L76,{top + 11} L68,{top + 16} Z" fill="#8a2a3a" {outline()}/>'
    # Head: long, bald, pale; sunken eyes and a thin frown.
    hx, hy = 78, top - 18
    g += ell(hx, hy, 16, 20, ghost)
    glow = MANSION["accent"] if pose != "hurt" else None
    g += eyes(hx + 2, hy - 3, 9, 3.4, INK, glow)
    mouth = (f"M{hx + 1},{hy + 10} Q{hx + 6},{hy + 16} {hx + 12},{hy + 9}" if pose == "hurt"
             else f"M{hx + 1},{hy + 11} Q{hx + 6},{hy + 7} {hx + 12},{hy + 11}")
    g += f'<path d="{mouth}" stroke="{INK}" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
    g += f'<path d="M{hx - 14},{hy - 8} Q{hx - 20},{hy - 2} {hx - 14},{hy + 4}" stroke="{shade(ghost)}" stroke-width="4" fill="none"/>'
    # Front arm with the tray.
    front = {"run1": (40, 70), "run2": (-20, 10), "idle": (80, 95), "attack": (160, 130), "hurt": (-90, -120)}[pose]
    arm, hand = joint(82, top + 12, front[0], 26, front[1], 22, coat, 11)
    g += arm
    if pose in ("run1", "run2", "idle"):
        g += (f'<ellipse cx="{hand[0] + 4:.1f}" cy="{hand[1] - 4:.1f}" rx="20" ry="5" fill="#c8ccd8" {outline()}/>'
              f'<rect x="{hand[0] - 2:.1f}" y="{hand[1] - 18:.1f}" width="10" height="12" rx="2" fill="{MANSION["accent"]}" {outline()}/>')
    elif pose == "attack":  # the tray swung down like a cleaver
        g += (f'<g transform="rotate(-60 {hand[0]:.1f} {hand[1]:.1f})"><ellipse cx="{hand[0] + 16:.1f}" cy="{hand[1]:.1f}" '
              f'rx="22" ry="6" fill="#c8ccd8" {outline()}/></g>')
        g += f'<path d="M128,{top - 10} Q150,{top + 30} 132,{top + 70}" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.7"/>'
    g += ell(hand[0], hand[1], 6, 6, ghost, False)
    s += group(g, lean, 76, top + 80)
    return W, H, s


def candle(pose):
    """Mansion ranged: a floating candle spirit, wax face, flame hair, drips."""
    W, H = 130, 160
    wax = "#efe3c4"
    bob = {"run1": 0, "run2": -6, "idle": -3, "shoot": 2, "hurt": 4}[pose]
    lean = {"run1": 8, "run2": 6, "idle": 0, "shoot": -10, "hurt": -16}[pose]
    g = ""
    top, bottom = 52 + bob, 132 + bob
    # Back arm (a wax drip that reaches).
    back = {"run1": -40, "run2": 20, "idle": -10, "shoot": -30, "hurt": -70}[pose]
    arm, hand = limb(48, top + 30, back, 22, shade(wax, 0.8), 8)
    g += arm
    # The candle body with drips along the rim.
    g += poly(f"M40,{top} L40,{bottom - 8} Q40,{bottom} 50,{bottom} L80,{bottom} Q90,{bottom} 90,{bottom - 8} L90,{top} "
              f"Q84,{top + 14} 78,{top + 4} Q72,{top + 18} 64,{top + 2} Q56,{top + 14} 50,{top + 4} Q46,{top + 10} 40,{top} Z",
              wax, f"M74,{top + 10} L76,{bottom} L80,{bottom} Q90,{bottom} 90,{bottom - 8} L90,{top} Q84,{top + 14} 78,{top + 4} Z", 0.8)
    # The saucer it floats on.
    g += poly(f"M30,{bottom} L100,{bottom} Q96,{bottom + 10} 65,{bottom + 10} Q34,{bottom + 10} 30,{bottom} Z", "#b08a3e",
              f"M70,{bottom} L100,{bottom} Q96,{bottom + 10} 70,{bottom + 10} Z")
    g += f'<path d="M94,{bottom + 2} Q112,{bottom + 4} 106,{bottom - 12}" stroke="{INK}" stroke-width="8" fill="none"/>'
    g += f'<path d="M94,{bottom + 2} Q112,{bottom + 4} 106,{bottom - 12}" stroke="#b08a3e" stroke-width="4" fill="none"/>'
    # Face.
    fy = top + 30
    g += eyes(58, fy, 12, 4, INK, None)
    if pose == "shoot":
        g += f'<ellipse cx="70" cy="{fy + 16}" rx="6" ry="7" fill="{INK}"/>'
    elif pose == "hurt":
        g += f'<path d="M58,{fy + 18} L64,{fy + 13} L70,{fy + 18} L76,{fy + 13}" stroke="{INK}" stroke-width="2.4" fill="none"/>'
    else:
        g += f'<path d="M58,{fy + 13} Q65,{fy + 20} 74,{fy + 12}" stroke="{INK}" stroke-width="2.4" fill="none" stroke-linecap="round"/>'
    # Wick and flame: tall when it shoots, a guttering stub when hurt.
    flame_h = {"run1": 34, "run2": 30, "idle": 30, "shoot": 46, "hurt": 16}[pose]
    tilt = {"run1": -10, "run2": -14, "idle": -4, "shoot": 14, "hurt": -6}[pose]
    g += f'<line x1="65" y1="{top + 2}" x2="65" y2="{top - 6}" stroke="{INK}" stroke-width="3"/>'
    fl = (f"M65,{top - 4} Q{50 + tilt * 0.3},{top - flame_h * 0.4} {65 + tilt},{top - flame_h} "
          f"Q{80 + tilt * 0.3},{top - flame_h * 0.4} 65,{top - 4} Z")
    halo = (f"M65,{top + 2} Q{44 + tilt * 0.3},{top - flame_h * 0.4} {65 + tilt * 1.2},{top - flame_h - 8} "
            f"Q{86 + tilt * 0.3},{top - flame_h * 0.4} 65,{top + 2} Z")
    g += f'<path d="{halo}" fill="{MANSION["accent"]}" opacity="0.4"/>'
    g += f'<path d="{fl}" fill="{MANSION["accent"]}" {outline()}/>'
    g += (f'<path d="M65,{top - 6} Q{59 + tilt * 0.2},{top - flame_h * 0.35} {65 + tilt * 0.6},{top - flame_h * 0.65} '
          f'Q{70 + tilt * 0.2},{top - flame_h * 0.35} 65,{top - 6} Z" fill="#fff4d0"/>')
    # Front arm.
    front = {"run1": 50, "run2": 10, "idle": 30, "shoot": 100, "hurt": -120}[pose]
    arm, hand = limb(84, top + 30, front, 24, wax, 8)
    g += arm + ell(hand[0], hand[1], 5, 5, wax, False)
    if pose == "shoot":
        g += f'<circle cx="{hand[0] + 8:.1f}" cy="{hand[1]:.1f}" r="7" fill="{MANSION["accent"]}" {outline()}/>'
    return W, H, group(g, lean, 65, bottom)


def brute(pose):
    """Laboratory melee: a stitched brute, wide shoulders, small head, neck bolts."""
    W, H = 180, 172
    skin, trousers, shirt = "#8fa88a", "#2f5b5e", "#5a4a3a"
    bob = {"run1": 0, "run2": 4, "idle": 2, "attack": 0, "hurt": 0}[pose]
    lean = {"run1": 10, "run2": 8, "idle": 4, "attack": 18, "hurt": -12}[pose]
    legs = {"run1": (-28, 30), "run2": (12, -10), "idle": (-8, 10), "attack": (-30, 24), "hurt": (20, -20)}[pose]
    s = ""
    hip = (86, 112 + bob)
    leg, foot = joint(hip[0] - 8, hip[1], legs[0], 30, legs[0] * 0.3, 28, shade(trousers), 18)
    s += leg + f'<ellipse cx="{foot[0] + 6:.1f}" cy="{foot[1] + 2:.1f}" rx="14" ry="7" fill="#2a1c14" {outline()}/>'
    g = ""
    top = hip[1] - 72
    back = {"run1": (40, 20), "run2": (-30, -10), "idle": (70, 80), "attack": (150, 200), "hurt": (-80, -40)}[pose]
    arm, hand = joint(70, top + 14, back[0], 30, back[1], 28, shade(skin, 0.8), 16)
    g += arm + ell(hand[0], hand[1], 11, 10, shade(skin, 0.8), False)
    # Torso: a barrel of a chest in a torn shirt.
    g += poly(f"M50,{top + 6} Q40,{top + 40} 60,{top + 74} L116,{top + 74} Q132,{top + 40} 122,{top + 6} Q86,{top - 8} 50,{top + 6} Z",
              shirt, f"M100,{top} Q126,{top + 20} 124,{top + 40} Q122,{top + 60} 116,{top + 74} L104,{top + 74} Q114,{top + 40} 100,{top} Z")
    g += f'<path d="M62,{top + 74} L70,{top + 62} L78,{top + 74} L90,{top + 64} L100,{top + 74}" fill="{shirt}" stroke="{INK}" stroke-width="3"/>'
    g += f'<path d="M72,{top + 14} L72,{top + 46} M66,{top + 20} L78,{top + 20} M66,{top + 30} L78,{top + 30} M66,{top + 40} L78,{top + 40}" stroke="{INK}" stroke-width="2.5"/>'
    # Small square head with a flat top, stitches and two bolts.
    hx, hy = 98, top - 10
    g += poly(f"M{hx - 16},{hy - 18} L{hx + 16},{hy - 18} L{hx + 18},{hy + 14} Q{hx},{hy + 22} {hx - 18},{hy + 14} Z", skin,
              f"M{hx + 6},{hy - 18} L{hx + 16},{hy - 18} L{hx + 18},{hy + 14} Q{hx + 12},{hy + 18} {hx + 6},{hy + 18} Z")
    g += f'<rect x="{hx - 18}" y="{hy - 24}" width="36" height="9" fill="#1f2a22" {outline()}/>'
    g += f'<path d="M{hx - 12},{hy - 10} L{hx + 6},{hy - 6} M{hx - 8},{hy - 13} L{hx - 6},{hy - 6} M{hx - 1},{hy - 11} L{hx + 1},{hy - 4}" stroke="{INK}" stroke-width="2"/>'
    for bx in (hx - 22, hx + 22):
        g += f'<rect x="{bx - 4}" y="{hy + 4}" width="8" height="8" fill="#9a9a9a" {outline()}/>'
    g += eyes(hx + 2, hy + 1, 9, 3, INK, LAB["accent"] if pose == "attack" else None)
    mouth = (f"M{hx},{hy + 12} L{hx + 12},{hy + 10}" if pose != "hurt" else f"M{hx + 1},{hy + 13} Q{hx + 6},{hy + 8} {hx + 12},{hy + 13}")
    g += f'<path d="{mouth}" stroke="{INK}" stroke-width="2.5" fill="none" stroke-linecap="round"/>'
    front = {"run1": (-40, -10), "run2": (40, 70), "idle": (80, 95), "attack": (170, 120), "hurt": (-100, -150)}[pose]
    arm, hand = joint(114, top + 14, front[0], 30, front[1], 28, skin, 17)
    g += arm + ell(hand[0], hand[1], 12, 11, skin, True)
    if pose == "attack":
        g += f'<path d="M150,{top - 20} Q172,{top + 20} 156,{top + 64}" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.7"/>'
    s += group(g, lean, hip[0], hip[1])
    leg, foot = joint(hip[0] + 10, hip[1], legs[1], 30, legs[1] * 0.3, 28, trousers, 18)
    s += leg + f'<ellipse cx="{foot[0] + 7:.1f}" cy="{foot[1] + 2:.1f}" rx="15" ry="7.5" fill="#2a1c14" {outline()}/>'
    return W, H, s


def jar(pose):
    """Laboratory ranged: a gunner in a lab coat whose head is a jar with a brain in green liquid."""
    W, H = 150, 156
    coat, legs_c = "#c9d6d0", "#2f5b5e"
    bob = {"run1": 0, "run2": 3, "idle": 1, "shoot": 0, "hurt": 0}[pose]
    lean = {"run1": 8, "run2": 6, "idle": 0, "shoot": -8, "hurt": -14}[pose]
    legs = {"run1": (-32, 34), "run2": (10, -8), "idle": (-6, 6), "shoot": (-14, 16), "hurt": (20, -14)}[pose]
    s = ""
    hip = (70, 108 + bob)
    leg, foot = limb(hip[0] - 4, hip[1], legs[0], 40, shade(legs_c), 11)
    s += leg + f'<ellipse cx="{foot[0] + 4:.1f}" cy="{foot[1]:.1f}" rx="9" ry="5" fill="#243238" {outline()}/>'
    g = ""
    top = hip[1] - 48
    arm, hand = limb(64, top + 10, {"run1": 40, "run2": -20, "idle": 10, "shoot": 70, "hurt": -80}[pose], 30, shade(coat), 10)
    g += arm + ell(hand[0], hand[1], 5, 5, shade("#8fa88a"), False)
    g += poly(f"M{hip[0] - 16},{top} Q{hip[0] - 22},{hip[1]} {hip[0] - 22},{hip[1] + 14} L{hip[0] + 20},{hip[1] + 12} "
              f"Q{hip[0] + 18},{hip[1] - 4} {hip[0] + 16},{top} Z", coat,
              f"M{hip[0] + 4},{top + 2} Q{hip[0] + 8},{hip[1]} {hip[0] + 6},{hip[1] + 12} L{hip[0] + 20},{hip[1] + 12} "
              f"Q{hip[0] + 18},{hip[1] - 4} {hip[0] + 16},{top} Z")
    # The jar: a lid, glass, green liquid, a brain with two eyes on stalks.
    jx, jy = 72, top - 26
    g += f'<rect x="{jx - 22}" y="{jy - 26}" width="44" height="50" rx="10" fill="#cfe3e0" fill-opacity="0.45"/>'
    level = jy - 10 if pose != "hurt" else jy + 2
    g += f'<path d="M{jx - 22},{level} Q{jx},{level - 5} {jx + 22},{level} L{jx + 22},{jy + 14} Q{jx + 22},{jy + 24} {jx + 12},{jy + 24} L{jx - 12},{jy + 24} Q{jx - 22},{jy + 24} {jx - 22},{jy + 14} Z" fill="{LAB["accent"]}" opacity="0.8"/>'
    g += f'<path d="M{jx - 13},{jy + 10} Q{jx - 16},{jy - 8} {jx},{jy - 8} Q{jx + 16},{jy - 8} {jx + 13},{jy + 10} Q{jx},{jy + 16} {jx - 13},{jy + 10} Z" fill="#e89aa8" {outline()}/>'
    g += f'<path d="M{jx - 4},{jy - 6} Q{jx - 8},{jy + 2} {jx - 2},{jy + 8} M{jx + 5},{jy - 6} Q{jx + 1},{jy + 2} {jx + 6},{jy + 10}" stroke="#b05a6a" stroke-width="2" fill="none"/>'
    g += f'<circle cx="{jx + 4}" cy="{jy + 1}" r="4" fill="#ffffff" {outline()}/><circle cx="{jx + 5}" cy="{jy + 1}" r="1.8" fill="{INK}"/>'
    g += f'<circle cx="{jx + 13}" cy="{jy + 3}" r="3.5" fill="#ffffff" {outline()}/><circle cx="{jx + 14}" cy="{jy + 3}" r="1.6" fill="{INK}"/>'
    g += f'<rect x="{jx - 22}" y="{jy - 26}" width="44" height="50" rx="10" fill="none" {outline()}/>'
    g += f'<path d="M{jx - 14},{jy - 18} L{jx - 14},{jy + 12}" stroke="#ffffff" stroke-width="4" opacity="0.55" stroke-linecap="round"/>'
    g += f'<rect x="{jx - 25}" y="{jy - 32}" width="50" height="10" rx="3" fill="#5a6664" {outline()}/>'
    if pose == "hurt":
        g += f'<path d="M{jx + 8},{jy - 22} L{jx + 2},{jy - 10} L{jx + 10},{jy - 2} L{jx + 4},{jy + 8}" stroke="{INK}" stroke-width="2.5" fill="none"/>'
    # Front arm with a stubby ray gun.
    fa = {"run1": -40, "run2": 30, "idle": 50, "shoot": 96, "hurt": -120}[pose]
    arm, hand = limb(78, top + 10, fa, 30, coat, 10)
    g += arm
    a = math.radians(fa)
    dx, dy = math.sin(a), math.cos(a)
    gx, gy = hand[0] + dx * 4, hand[1] + dy * 4
    ang = math.degrees(math.atan2(dy, dx))
    g += (f'<g transform="rotate({ang:.1f} {gx:.1f} {gy:.1f})"><rect x="{gx - 4:.1f}" y="{gy - 6:.1f}" width="22" height="12" rx="4" '
          f'fill="#5a6664" {outline()}/><circle cx="{gx + 20:.1f}" cy="{gy:.1f}" r="5" fill="{LAB["accent"]}" {outline()}/></g>')
    g += ell(hand[0], hand[1], 5, 5, "#8fa88a", False)
    s += group(g, lean, hip[0], hip[1])
    leg, foot = limb(hip[0] + 6, hip[1], legs[1], 40, legs_c, 11)
    s += leg + f'<ellipse cx="{foot[0] + 5:.1f}" cy="{foot[1]:.1f}" rx="10" ry="5.5" fill="#243238" {outline()}/>'
    return W, H, s


def zombie(pose):
    """Cemetery melee: a hunched zombie, arms out in front, torn jacket, one big eye."""
    W, H = 160, 150
    skin, jacket, legs_c = "#8aa070", "#4a4f6a", "#3d4254"
    bob = {"run1": 0, "run2": 4, "idle": 2, "attack": 0, "hurt": 0}[pose]
    lean = {"run1": 18, "run2": 14, "idle": 12, "attack": 26, "hurt": -10}[pose]
    legs = {"run1": (-26, 28), "run2": (14, -6), "idle": (-6, 8), "attack": (-28, 22), "hurt": (20, -16)}[pose]
    s = ""
    hip = (72, 100 + bob)
    leg, foot = joint(hip[0] - 5, hip[1], legs[0], 24, legs[0] * 0.2 + 6, 22, shade(legs_c), 12)
    s += leg + f'<ellipse cx="{foot[0] + 4:.1f}" cy="{foot[1] + 1:.1f}" rx="10" ry="5" fill="#2a2630" {outline()}/>'
    g = ""
    top = hip[1] - 50
    back = {"run1": (100, 96), "run2": (80, 90), "idle": (96, 100), "attack": (150, 160), "hurt": (-60, -30)}[pose]
    arm, hand = joint(66, top + 10, back[0], 22, back[1], 22, shade(skin, 0.8), 10)
    g += arm + ell(hand[0], hand[1], 6, 5, shade(skin, 0.8), False)
    g += poly(f"M{hip[0] - 18},{top} Q{hip[0] - 24},{hip[1] - 10} {hip[0] - 18},{hip[1] + 8} L{hip[0] - 8},{hip[1] + 2} "
              f"L{hip[0]},{hip[1] + 10} L{hip[0] + 8},{hip[1] + 2} L{hip[0] + 18},{hip[1] + 8} Q{hip[0] + 22},{hip[1] - 10} {hip[0] + 16},{top} Z",
              jacket, f"M{hip[0] + 4},{top + 2} Q{hip[0] + 12},{hip[1] - 10} {hip[0] + 8},{hip[1] + 2} L{hip[0] + 18},{hip[1] + 8} "
              f"Q{hip[0] + 22},{hip[1] - 10} {hip[0] + 16},{top} Z")
    g += f'<path d="M{hip[0] - 6},{top + 6} L{hip[0] - 2},{top + 26} L{hip[0] + 4},{top + 8}" fill="{skin}" stroke="{INK}" stroke-width="2"/>'
    # Head thrust forward, lolling.
    hx, hy = 82, top - 12
    g += ell(hx, hy, 16, 15, skin)
    g += f'<circle cx="{hx + 3}" cy="{hy - 3}" r="6" fill="#f0ecd0" {outline()}/><circle cx="{hx + 5}" cy="{hy - 2}" r="2.4" fill="{INK}"/>'
    g += f'<circle cx="{hx + 12}" cy="{hy - 2}" r="2.4" fill="{INK}"/>'
    g += f'<path d="M{hx - 16},{hy - 6} L{hx - 10},{hy - 18} L{hx - 2},{hy - 12} L{hx + 6},{hy - 17}" stroke="{INK}" stroke-width="3" fill="none"/>'
    mouth_open = pose in ("attack", "run1")
    if mouth_open or pose == "hurt":
        g += f'<ellipse cx="{hx + 8}" cy="{hy + 8}" rx="5" ry="{5 if pose != "hurt" else 3}" fill="#3a1418" {outline()}/>'
    else:
        g += f'<path d="M{hx + 2},{hy + 8} L{hx + 14},{hy + 6}" stroke="{INK}" stroke-width="2.5"/>'
    front = {"run1": (86, 90), "run2": (96, 100), "idle": (90, 96), "attack": (140, 110), "hurt": (-110, -140)}[pose]
    arm, hand = joint(86, top + 10, front[0], 22, front[1], 22, skin, 10)
    g += arm + ell(hand[0], hand[1], 6.5, 5.5, skin, True)
    if pose == "attack":
        g += f'<path d="M128,{top - 8} Q146,{top + 20} 134,{top + 50}" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.7"/>'
    s += group(g, lean, hip[0], hip[1])
    leg, foot = joint(hip[0] + 5, hip[1], legs[1], 24, legs[1] * 0.2 + 6, 22, legs_c, 12)
    s += leg + f'<ellipse cx="{foot[0] + 5:.1f}" cy="{foot[1] + 1:.1f}" rx="11" ry="5.5" fill="#2a2630" {outline()}/>'
    return W, H, s


def skeleton(pose):
    """Cemetery ranged: a skeleton that throws bones, a bone in hand, a rusty lantern glow in its eyes."""
    W, H = 140, 152
    bone = "#e8e4d4"
    bob = {"run1": 0, "run2": 4, "idle": 1, "shoot": 0, "hurt": 0}[pose]
    lean = {"run1": 8, "run2": 6, "idle": 0, "shoot": -14, "hurt": -12}[pose]
    legs = {"run1": (-30, 30), "run2": (12, -10), "idle": (-6, 6), "shoot": (-20, 24), "hurt": (22, -16)}[pose]
    s = ""
    hip = (66, 104 + bob)
    leg, foot = joint(hip[0] - 4, hip[1], legs[0], 22, legs[0] * 0.3, 22, shade(bone), 6)
    s += leg + f'<ellipse cx="{foot[0] + 4:.1f}" cy="{foot[1] + 1:.1f}" rx="8" ry="4" fill="{shade(bone)}" {outline()}/>'
    g = ""
    top = hip[1] - 50
    back = {"run1": (40, 20), "run2": (-30, -10), "idle": (20, 10), "shoot": (100, 80), "hurt": (-80, -50)}[pose]
    arm, hand = joint(60, top + 8, back[0], 20, back[1], 20, shade(bone), 6)
    g += arm
    # Spine, pelvis, ribs.
    g += line(hip[0], hip[1], hip[0] + 2, top + 2, bone, 6)
    g += poly(f"M{hip[0] - 14},{hip[1] - 4} L{hip[0] + 14},{hip[1] - 4} L{hip[0] + 8},{hip[1] + 6} L{hip[0] - 8},{hip[1] + 6} Z", bone)
    g += poly(f"M{hip[0] - 16},{top + 4} Q{hip[0] - 20},{top + 24} {hip[0] - 8},{top + 34} L{hip[0] + 12},{top + 34} "
              f"Q{hip[0] + 22},{top + 24} {hip[0] + 18},{top + 4} Z", bone,
              f"M{hip[0] + 6},{top + 4} L{hip[0] + 18},{top + 4} Q{hip[0] + 22},{top + 24} {hip[0] + 12},{top + 34} L{hip[0] + 8},{top + 34} Z")
    for k in range(3):
        y = top + 12 + k * 8
        g += f'<path d="M{hip[0] - 14},{y} L{hip[0] + 16},{y}" stroke="{INK}" stroke-width="3"/>'
    # Skull.
    hx, hy = 72, top - 16
    g += ell(hx, hy, 15, 14, bone)
    g += f'<rect x="{hx - 6}" y="{hy + 8}" width="18" height="9" rx="2" fill="{bone}" {outline()}/>'
    g += f'<path d="M{hx - 2},{hy + 10} L{hx - 2},{hy + 16} M{hx + 3},{hy + 10} L{hx + 3},{hy + 16} M{hx + 8},{hy + 10} L{hx + 8},{hy + 16}" stroke="{INK}" stroke-width="2"/>'
    glow = None if pose == "hurt" else CEMETERY["accent"]
    for ex in (hx + 1, hx + 11):
        if glow:
            g += f'<circle cx="{ex}" cy="{hy - 1}" r="7" fill="{glow}" opacity="0.35"/>'
        g += f'<circle cx="{ex}" cy="{hy - 1}" r="4.5" fill="{INK}"/>'
        if glow:
            g += f'<circle cx="{ex + 0.5}" cy="{hy - 1}" r="1.6" fill="{glow}"/>'
    g += f'<path d="M{hx + 5},{hy + 4} L{hx + 7},{hy + 7} L{hx + 3},{hy + 7} Z" fill="{INK}"/>'
    front = {"run1": (-40, -20), "run2": (40, 70), "idle": (30, 60), "shoot": (110, 100), "hurt": (-120, -150)}[pose]
    if pose == "shoot":  # the arm flung forward, the bone already gone
        front = (100, 80)
    arm, hand = joint(76, top + 8, front[0], 20, front[1], 20, bone, 6)
    g += arm
    if pose in ("run1", "run2", "idle"):
        g += (f'<g transform="rotate(-30 {hand[0]:.1f} {hand[1]:.1f})">' + bone_shape(hand[0], hand[1], 26, bone) + "</g>")
    elif pose == "shoot":
        g += f'<path d="M{hand[0] + 8:.1f},{hand[1] - 14:.1f} Q{hand[0] + 20:.1f},{hand[1]:.1f} {hand[0] + 8:.1f},{hand[1] + 14:.1f}" stroke="#ffffff" stroke-width="3" fill="none" opacity="0.7"/>'
    g += f'<circle cx="{hand[0]:.1f}" cy="{hand[1]:.1f}" r="4" fill="{bone}" {outline()}/>'
    s += group(g, lean, hip[0], hip[1])
    leg, foot = joint(hip[0] + 4, hip[1], legs[1], 22, legs[1] * 0.3, 22, bone, 6)
    s += leg + f'<ellipse cx="{foot[0] + 5:.1f}" cy="{foot[1] + 1:.1f}" rx="9" ry="4.5" fill="{bone}" {outline()}/>'
    return W, H, s


def bone_shape(cx, cy, length, colour):
    h = length / 2
    return (f'<path d="M{cx - h + 3},{cy - 2.5} L{cx + h - 3},{cy - 2.5} L{cx + h - 3},{cy + 2.5} L{cx - h + 3},{cy + 2.5} Z" fill="{colour}" {outline()}/>'
            + "".join(f'<circle cx="{cx + sx * (h - 2):.1f}" cy="{cy + sy * 3:.1f}" r="4" fill="{colour}" {outline()}/>'
                      for sx in (-1, 1) for sy in (-1, 1))
            + f'<rect x="{cx - h + 3:.1f}" y="{cy - 1.5:.1f}" width="{length - 6:.1f}" height="3" fill="{colour}"/>')


def goblin(pose):
    """Caves melee: a goblin miner, big ears, a helmet lamp, a pickaxe."""
    W, H = 160, 134
    skin, tunic, legs_c = "#7a9a4a", "#7c6650", "#4a3a2c"
    bob = {"run1": 0, "run2": 4, "idle": 2, "attack": 0, "hurt": 0}[pose]
    lean = {"run1": 12, "run2": 10, "idle": 4, "attack": 20, "hurt": -12}[pose]
    legs = {"run1": (-34, 36), "run2": (14, -10), "idle": (-8, 8), "attack": (-30, 26), "hurt": (22, -18)}[pose]
    s = ""
    hip = (70, 100 + bob)
    leg, foot = limb(hip[0] - 4, hip[1], legs[0], 30, shade(legs_c), 10)
    s += leg + f'<ellipse cx="{foot[0] + 4:.1f}" cy="{foot[1]:.1f}" rx="10" ry="5" fill="#2a1c14" {outline()}/>'
    g = ""
    top = hip[1] - 38
    back = {"run1": (40, 30), "run2": (-30, -20), "idle": (40, 30), "attack": (170, 160), "hurt": (-80, -40)}[pose]
    arm, hand = joint(62, top + 8, back[0], 16, back[1], 16, shade(skin, 0.8), 8)
    g += arm + ell(hand[0], hand[1], 5, 5, shade(skin, 0.8), False)
    g += poly(f"M{hip[0] - 16},{top} Q{hip[0] - 24},{hip[1]} {hip[0] - 18},{hip[1] + 8} L{hip[0] + 18},{hip[1] + 8} "
              f"Q{hip[0] + 22},{hip[1] - 4} {hip[0] + 14},{top} Z", tunic,
              f"M{hip[0] + 2},{top + 2} Q{hip[0] + 8},{hip[1]} {hip[0] + 6},{hip[1] + 8} L{hip[0] + 18},{hip[1] + 8} "
              f"Q{hip[0] + 22},{hip[1] - 4} {hip[0] + 14},{top} Z")
    g += f'<rect x="{hip[0] - 19}" y="{hip[1] - 8}" width="38" height="7" fill="#3a2a1c" {outline()}/>'
    # Big head, long ears and nose, a miner's helmet with a crystal lamp.
    hx, hy = 80, top - 20
    g += poly(f"M{hx - 10},{hy - 2} L{hx - 40},{hy - 14} L{hx - 14},{hy + 8} Z", skin, None)
    g += ell(hx, hy, 18, 17, skin)
    g += poly(f"M{hx + 12},{hy} L{hx + 30},{hy + 8} L{hx + 12},{hy + 10} Z", skin, f"M{hx + 12},{hy + 6} L{hx + 30},{hy + 8} L{hx + 12},{hy + 10} Z")
    g += eyes(hx + 1, hy - 2, 10, 3.2, INK, None)
    g += f'<circle cx="{hx + 1.8}" cy="{hy - 3}" r="1" fill="#ffffff"/><circle cx="{hx + 11.8}" cy="{hy - 3}" r="1" fill="#ffffff"/>'
    if pose in ("attack", "hurt"):
        g += f'<path d="M{hx - 2},{hy + 10} L{hx + 10},{hy + 10} L{hx + 4},{hy + 15} Z" fill="#3a1418" {outline()}/>'
    else:
        g += f'<path d="M{hx - 2},{hy + 10} Q{hx + 4},{hy + 15} {hx + 10},{hy + 10} M{hx},{hy + 10} L{hx + 2},{hy + 13}" stroke="{INK}" stroke-width="2.4" fill="#f0ecd0"/>'
    g += poly(f"M{hx - 20},{hy - 8} Q{hx - 20},{hy - 30} {hx},{hy - 30} Q{hx + 20},{hy - 30} {hx + 20},{hy - 8} Z", "#c0a030",
              f"M{hx + 6},{hy - 29} Q{hx + 20},{hy - 26} {hx + 20},{hy - 8} L{hx + 8},{hy - 8} Z")
    g += f'<rect x="{hx - 24}" y="{hy - 10}" width="48" height="6" rx="2" fill="#a08020" {outline()}/>'
    g += f'<circle cx="{hx + 20}" cy="{hy - 20}" r="12" fill="{CAVES["accent"]}" opacity="0.3"/>'
    g += f'<circle cx="{hx + 16}" cy="{hy - 20}" r="6" fill="{CAVES["accent"]}" {outline()}/>'
    # Front arm with the pickaxe.
    front = {"run1": (-30, 10), "run2": (40, 60), "idle": (60, 80), "attack": (150, 110), "hurt": (-120, -150)}[pose]
    arm, hand = joint(84, top + 8, front[0], 16, front[1], 16, skin, 8)
    g += arm
    pick_a = {"run1": -40, "run2": -10, "idle": 0, "attack": 60, "hurt": -80}[pose]
    g += (f'<g transform="rotate({pick_a} {hand[0]:.1f} {hand[1]:.1f})">'
          f'<rect x="{hand[0] - 3:.1f}" y="{hand[1] - 40:.1f}" width="6" height="50" fill="#8a5a2b" {outline()}/>'
          f'<path d="M{hand[0] - 26:.1f},{hand[1] - 30:.1f} Q{hand[0]:.1f},{hand[1] - 50:.1f} {hand[0] + 26:.1f},{hand[1] - 30:.1f} '
          f'Q{hand[0]:.1f},{hand[1] - 40:.1f} {hand[0] - 26:.1f},{hand[1] - 30:.1f} Z" fill="#9a9aa6" {outline()}/></g>')
    g += ell(hand[0], hand[1], 5.5, 5.5, skin, False)
    if pose == "attack":
        g += f'<path d="M120,{top - 40} Q150,{top} 132,{top + 40}" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.7"/>'
    s += group(g, lean, hip[0], hip[1])
    leg, foot = limb(hip[0] + 6, hip[1], legs[1], 30, legs_c, 10)
    s += leg + f'<ellipse cx="{foot[0] + 5:.1f}" cy="{foot[1]:.1f}" rx="11" ry="5.5" fill="#2a1c14" {outline()}/>'
    return W, H, s


def bat(pose):
    """Caves ranged: a bat-winged spitter, round body, great ears, crystal-blue spit."""
    W, H = 170, 140
    fur, wing = "#4a3a5a", "#6a4a6a"
    bob = {"run1": -6, "run2": 6, "idle": 0, "shoot": -2, "hurt": 4}[pose]
    lean = {"run1": 8, "run2": 4, "idle": 0, "shoot": -12, "hurt": -20}[pose]
    up = {"run1": True, "run2": False, "idle": True, "shoot": False, "hurt": False}[pose]
    cx, cy = 84, 64 + bob
    g = ""

    def wing_path(side):
        # side -1 back wing, 1 front wing; raised or lowered.
        tip_y = cy - 50 if up else cy + 34
        mid_y = cy - 30 if up else cy + 16
        x0 = cx + side * 10
        x1 = cx + side * 78
        return (f"M{x0},{cy - 6} Q{cx + side * 40},{tip_y - 6} {x1},{tip_y} "
                f"Q{cx + side * 66},{mid_y + 12} {cx + side * 58},{mid_y + 18} Q{cx + side * 48},{mid_y + 8} {cx + side * 38},{mid_y + 22} "
                f"Q{cx + side * 28},{mid_y + 14} {x0},{cy + 10} Z")

    g += poly(wing_path(-1), shade(wing, 0.8))
    # Little feet hanging below.
    g += line(cx - 6, cy + 26, cx - 8, cy + 40, shade(fur), 4) + line(cx + 6, cy + 26, cx + 6, cy + 40, fur, 4)
    g += ell(cx, cy, 26, 28, fur)
    g += poly(f"M{cx - 18},{cy - 18} L{cx - 16},{cy - 48} L{cx - 2},{cy - 26} Z", fur)
    g += poly(f"M{cx + 2},{cy - 26} L{cx + 16},{cy - 50} L{cx + 20},{cy - 18} Z", fur, f"M{cx + 10},{cy - 30} L{cx + 16},{cy - 50} L{cx + 20},{cy - 18} Z")
    # The near wing sits behind the face, so the mouth and its spit stay in sight.
    g += poly(wing_path(1), wing, None)
    g += f'<ellipse cx="{cx + 6}" cy="{cy + 10}" rx="14" ry="12" fill="#8a6a8a"/>'
    glow = None if pose == "hurt" else CAVES["accent"]
    g += eyes(cx + 4, cy - 6, 12, 4, "#ffe08a" if pose != "hurt" else INK, glow)
    if pose != "hurt":
        g += f'<circle cx="{cx + 5}" cy="{cy - 6}" r="1.8" fill="{INK}"/><circle cx="{cx + 17}" cy="{cy - 6}" r="1.8" fill="{INK}"/>'
    if pose == "shoot":
        g += f'<ellipse cx="{cx + 14}" cy="{cy + 10}" rx="7" ry="8" fill="#3a1418" {outline()}/>'
        g += f'<circle cx="{cx + 26}" cy="{cy + 10}" r="6" fill="{CAVES["accent"]}" {outline()}/>'
    else:
        g += f'<path d="M{cx + 4},{cy + 8} Q{cx + 11},{cy + 14} {cx + 18},{cy + 8}" stroke="{INK}" stroke-width="2.4" fill="none"/>'
        g += f'<path d="M{cx + 6},{cy + 9} L{cx + 8},{cy + 14} L{cx + 10},{cy + 10} Z M{cx + 13},{cy + 10} L{cx + 15},{cy + 14} L{cx + 17},{cy + 9} Z" fill="#ffffff"/>'
    return W, H, group(g, lean, cx, cy)


# name, map, kind (melee or ranged), drawing function, splash of its death.
ENEMIES = [
    ("butler", "mansion", "melee", butler, "ecto"),
    ("candle", "mansion", "ranged", candle, "ecto"),
    ("brute", "laboratory", "melee", brute, "blood"),
    ("jar", "laboratory", "ranged", jar, "goo"),
    ("zombie", "cemetery", "melee", zombie, "blood"),
    ("skeleton", "cemetery", "ranged", skeleton, "dust"),
    ("goblin", "caves", "melee", goblin, "blood"),
    ("bat", "caves", "ranged", bat, "blood"),
]

# The last frames of a death: the body lies faded to these opacities.
FADES = (0.65, 0.35, 0.15)


def enemy_art():
    for name, _map, kind, fn, _splash in ENEMIES:
        poses = ["run1", "run2", "idle", "attack" if kind == "melee" else "shoot", "hurt"]
        for pose in poses:
            W, H, body = fn(pose)
            write(f"enemies/{name}_{pose}", svg(W, H, body))
        W, H, body = fn("hurt")
        for i, o in enumerate(FADES, 1):
            write(f"enemies/{name}_fade{i}", svg(W, H, group(body, opacity=o)))
        SIZES[f"enemies/{name}_*"] = (round(W / U, 2), round(H / U, 2))


# ---------------------------------------------------------------------------
# Bullets: drawn pointing right (+x); a left shot mirrors its art.
# ---------------------------------------------------------------------------

def bullet_slug():
    body = (f'<path d="M2,14 L20,10 L20,18 Z" fill="#ffcf6b" opacity="0.6"/>'
            f'<path d="M18,9 L36,9 Q46,9 46,14 Q46,19 36,19 L18,19 Z" fill="#d8a040"/>'
            f'<path d="M30,14 L36,14 Q46,14 46,14 Q46,19 36,19 L18,19 L18,15 Z" fill="{shade("#d8a040")}"/>'
            f'<path d="M18,9 L36,9 Q46,9 46,14 Q46,19 36,19 L18,19 Z" fill="none" {outline()}/>'
            f'<rect x="22" y="11" width="10" height="2.5" rx="1" fill="#fff0c0"/>')
    return svg(48, 28, body)


def bullet_bolt():
    pts = "4,14 14,6 18,13 28,5 32,12 46,14 32,16 28,23 18,15 14,22"
    body = (f'<polygon points="{pts}" fill="{LAB["accent"]}" opacity="0.35" transform="translate(-2 0) scale(1 1)"/>'
            f'<polygon points="{pts}" fill="{LAB["accent"]}" {outline()}/>'
            f'<path d="M10,14 L18,12 L28,12 L40,14" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round"/>')
    return svg(48, 28, body)


star_points = make_art.star_points


def bullet_star():
    body = (f'<path d="M2,16 Q14,10 26,16 Q14,22 2,16 Z" fill="#c89bff" opacity="0.45"/>'
            f'<circle cx="8" cy="12" r="2" fill="#5fae4a"/><circle cx="12" cy="21" r="1.6" fill="#5fae4a"/>'
            f'<polygon points="{star_points(32, 16, 13, 5.5)}" fill="#c89bff" {outline()}/>'
            f'<polygon points="{star_points(32, 16, 5, 2.2)}" fill="#ffffff"/>')
    return svg(48, 32, body)


def bullet_flame():
    c = MANSION["accent"]
    body = (f'<path d="M2,16 Q14,8 24,10 Q38,4 44,16 Q38,28 24,22 Q14,24 2,16 Z" fill="{c}" opacity="0.35"/>'
            f'<path d="M10,16 Q22,6 34,9 Q46,12 44,16 Q46,20 34,23 Q22,26 10,16 Z" fill="{c}" {outline()}/>'
            f'<ellipse cx="34" cy="16" rx="7" ry="4.5" fill="#fff4d0"/>')
    return svg(48, 32, body)


def bullet_goo():
    c = LAB["accent"]
    body = (f'<circle cx="8" cy="18" r="3" fill="{c}" {outline()}/><circle cx="16" cy="12" r="2.5" fill="{c}"/>'
            f'<path d="M18,16 Q22,6 34,7 Q46,9 45,17 Q44,26 32,26 Q22,26 18,16 Z" fill="{c}"/>'
            f'<path d="M32,26 Q44,26 45,17 Q40,22 30,22 Z" fill="{shade(c)}"/>'
            f'<path d="M18,16 Q22,6 34,7 Q46,9 45,17 Q44,26 32,26 Q22,26 18,16 Z" fill="none" {outline()}/>'
            f'<ellipse cx="30" cy="12" rx="5" ry="2.5" fill="#ffffff" opacity="0.7"/>')
    return svg(48, 32, body)


def bullet_bone():
    return svg(48, 48, bone_shape(24, 24, 36, "#e8e4d4") + f'<path d="M10,40 Q24,46 38,40" stroke="#e8e4d4" stroke-width="3" fill="none" opacity="0.4"/>')


def bullet_venom():
    c = CAVES["accent"]
    body = (f'<path d="M4,16 L20,11 L20,21 Z" fill="{c}" opacity="0.4"/>'
            f'<path d="M16,16 Q26,5 44,16 Q26,27 16,16 Z" fill="{c}"/>'
            f'<path d="M30,16 L44,16 Q26,27 16,16 Z" fill="{shade(c)}"/>'
            f'<path d="M16,16 Q26,5 44,16 Q26,27 16,16 Z" fill="none" {outline()}/>'
            f'<ellipse cx="28" cy="13" rx="4" ry="2" fill="#ffffff" opacity="0.75"/>')
    return svg(48, 32, body)


BULLETS = {
    # name: (function, sprite size in world units)
    "slug": (bullet_slug, (0.5, 0.29)),
    "bolt": (bullet_bolt, (0.6, 0.35)),
    "star": (bullet_star, (0.55, 0.37)),
    "flame": (bullet_flame, (0.55, 0.37)),
    "goo": (bullet_goo, (0.5, 0.33)),
    "bone": (bullet_bone, (0.5, 0.5)),
    "venom": (bullet_venom, (0.5, 0.33)),
}


# ---------------------------------------------------------------------------
# Effects: hits (three growing, fading frames), splashes, the enemies' muzzle puffs.
# ---------------------------------------------------------------------------

def burst(colour, core, frame, rays=8, seed=0):
    """A hit spark: rays that grow and thin out, frame 1 to 3."""
    r_out = (14, 24, 30)[frame - 1]
    r_in = (6, 12, 20)[frame - 1]
    o = (1.0, 0.8, 0.45)[frame - 1]
    body = ""
    for i in range(rays):
        a = math.radians(360 * i / rays + seed * 13 + frame * 7)
        x1, y1 = 32 + math.cos(a) * r_in, 32 + math.sin(a) * r_in
        x2, y2 = 32 + math.cos(a) * r_out, 32 + math.sin(a) * r_out
        w = (6, 5, 3)[frame - 1]
        body += line(x1, y1, x2, y2, colour, w)
    if frame < 3:
        body += f'<circle cx="32" cy="32" r="{(9, 7)[frame - 1]}" fill="{colour}" {outline()}/>'
        body += f'<circle cx="32" cy="32" r="{(5, 3)[frame - 1]}" fill="{core}"/>'
    return svg(64, 64, group(body, opacity=o))


def puff(colour, frame):
    """A dust puff: three or four round clouds that spread and fade."""
    spread = (6, 12, 17)[frame - 1]
    r = (10, 12, 11)[frame - 1]
    o = (0.95, 0.7, 0.4)[frame - 1]
    body = ""
    for i, (dx, dy) in enumerate(((-1, 0.3), (1, 0.4), (0, -0.8), (0.4, 0.9))):
        body += ell(32 + dx * spread, 32 + dy * spread, r - i, r - i, colour, True, 0.8)
    return svg(64, 64, group(body, opacity=o))


def splash(colour, frame, pale=False):
    """Droplets thrown up and back, spreading and fading; never a pool."""
    o = (1.0, 0.7, 0.35)[frame - 1]
    k = (0.5, 1.0, 1.4)[frame - 1]
    drops = [(0, 0, 11), (-14, -10, 6), (-24, 4, 5), (14, -14, 5), (-8, 16, 4), (20, 6, 4), (-30, -14, 3), (6, -24, 3)]
    body = ""
    for dx, dy, r in drops:
        rr = r * (1.1 if frame == 1 else 1.0 if frame == 2 else 0.8)
        body += f'<ellipse cx="{50 + dx * k:.1f}" cy="{40 + dy * k:.1f}" rx="{rr * 1.2:.1f}" ry="{rr:.1f}" fill="{colour}"/>'
    if frame == 1:
        body += f'<ellipse cx="46" cy="36" rx="5" ry="4" fill="{"#ffffff" if pale else "#9a2030"}" opacity="0.7"/>'
    return svg(100, 80, group(body, opacity=o))


def enemy_flash(colour, core):
    pts = []
    for i in range(12):
        r = 24 if i % 2 == 0 else 10
        a = math.pi * 2 * i / 12
        pts.append(f"{32 + math.cos(a) * r:.1f},{32 + math.sin(a) * r * 0.75:.1f}")
    return svg(64, 64, f'<polygon points="{" ".join(pts)}" fill="{colour}" {outline()}/>'
                       f'<circle cx="32" cy="32" r="7" fill="{core}"/>')


HITS = {
    # kind: frames 1..3 of the picture
    "spark": lambda f: burst("#ffcf6b", "#ffffff", f),
    "zap": lambda f: burst(LAB["accent"], "#ffffff", f, rays=6, seed=1),
    "star": lambda f: burst("#c89bff", "#ffffff", f, rays=5, seed=2),
    "puff": lambda f: puff("#a89a8a", f),
}

SPLASHES = {
    "blood": lambda f: splash("#7a1020", f),
    "ecto": lambda f: splash("#d7cfee", f, pale=True),
    "goo": lambda f: splash(LAB["accent"], f, pale=True),
    "dust": lambda f: puff("#e8e4d4", f),
}

FLASHES = {
    "flash_candle": enemy_flash(MANSION["accent"], "#fff4d0"),
    "flash_goo": enemy_flash(LAB["accent"], "#ffffff"),
    "flash_bone": enemy_flash("#e8e4d4", CEMETERY["accent"]),
    "flash_venom": enemy_flash(CAVES["accent"], "#ffffff"),
}


def effect_art():
    for name, (fn, _size) in BULLETS.items():
        write(f"bullets/{name}", fn())
    for kind, fn in HITS.items():
        for f in (1, 2, 3):
            write(f"effects/hit_{kind}{f}", fn(f))
    for kind, fn in SPLASHES.items():
        for f in (1, 2, 3):
            write(f"effects/splash_{kind}{f}", fn(f))
    for name, text in FLASHES.items():
        write(f"effects/{name}", text)


# ---------------------------------------------------------------------------
# The characters' shooting poses, drawn with the characters' own function.
# ---------------------------------------------------------------------------

SHOOT_POSES = {
    # Running and shooting back over the shoulder: the front arm points left.
    "shootback1": dict(lean=4, back_leg=-30, front_leg=35, back_arm=30, front_arm=-96, drop=0),
    "shootback2": dict(lean=3, back_leg=10, front_leg=-8, back_arm=-10, front_arm=-96, drop=3),
    # Standing shots: feet planted, a lean away from the recoil.
    "shoot": dict(lean=-4, back_leg=-10, front_leg=8, back_arm=-20, front_arm=94, reach=23, drop=2),
    "shootleft": dict(lean=4, back_leg=-10, front_leg=8, back_arm=20, front_arm=-94, drop=2),
}

def character_shot(name, pose):
    # The weapon is the character's own: make_art draws it in the front hand.
    make_art.POSES[pose] = SHOOT_POSES[pose]
    return make_art.character(name, pose)


def character_art():
    for name in make_art.CHARACTERS:
        for pose in SHOOT_POSES:
            write(f"characters/{name}_{pose}", character_shot(name, pose))


# ---------------------------------------------------------------------------
# Animation documents.
# ---------------------------------------------------------------------------

def write_json(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def death_state(pic, length, sink, fall_rotation):
    """Struck, thrown back, falls (a turn and a drop), then fades where it lies."""
    return {"name": "Death", "length": length, "keys": [
        {"t": 0, "picture": f"{pic}_hurt", "x": 0, "y": 0, "rotation": 0},
        {"t": round(length * 0.14, 3), "x": -0.12, "y": 0.12, "rotation": fall_rotation * 0.15},
        {"t": round(length * 0.5, 3), "x": -0.2, "y": sink, "rotation": fall_rotation},
        {"t": round(length * 0.56, 3), "picture": f"{pic}_fade1"},
        {"t": round(length * 0.76, 3), "picture": f"{pic}_fade2"},
        {"t": round(length * 0.94, 3), "picture": f"{pic}_fade3"},
        {"t": length, "x": -0.2, "y": sink, "rotation": fall_rotation},
    ]}


def run_state(pic, length=0.5, hop=0.06, tilt=-2):
    q = length / 4
    return {"name": "Run", "length": length, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_run1", "x": 0, "y": 0, "rotation": tilt},
        {"t": q, "y": hop},
        {"t": 2 * q, "picture": f"{pic}_run2", "y": 0, "rotation": tilt / 2},
        {"t": 3 * q, "y": hop},
        {"t": length, "y": 0, "rotation": tilt},
    ]}


def living(states, target, trigger):
    return [{"from": s, "to": target, "trigger": trigger} for s in states]


def melee_doc(name, floats):
    pic = f"enemies/{name}"
    # The strike: a wind-up, the blow at 0.25 s (where the damage lands), a recovery.
    attack = {"name": "Attack", "length": 0.6, "next": "Idle", "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.15, "x": -0.08, "rotation": 6},
        {"t": 0.2, "picture": f"{pic}_attack"},
        {"t": 0.25, "x": 0.16, "rotation": -8},
        {"t": 0.45, "picture": f"{pic}_idle", "x": 0.05, "rotation": -2},
        {"t": 0.6, "x": 0, "rotation": 0},
    ], "events": [{"time": 0.25, "call": "DealDamageToPlayer"}]}
    idle = {"name": "Idle", "length": 0.8, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.4, "y": 0.04 if floats else -0.03},
        {"t": 0.8, "y": 0},
    ]}
    alive = ["Run", "Idle", "Attack"]
    return {
        "entry": "Run",
        "states": [run_state(pic, 0.5, 0.1 if floats else 0.06), idle, attack,
                   death_state(pic, 0.9, -0.3 if floats else -0.75, 20 if floats else 80)],
        "transitions": (living(alive, "Run", "Run") + living(alive, "Idle", "Idle") + living(alive, "Attack", "Attack")
                        + [{"from": "*", "to": "Death", "trigger": "Death"}]),
    }


def ranged_doc(name, floats):
    pic = f"enemies/{name}"
    # The standing attack: a draw back, the release at 0.3 s (where the shot leaves), a recovery.
    attack = {"name": "Attack", "length": 0.7, "next": "Idle", "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.2, "x": -0.08, "rotation": 5},
        {"t": 0.25, "picture": f"{pic}_shoot"},
        {"t": 0.3, "x": 0.04, "rotation": -4},
        {"t": 0.4, "x": -0.1, "rotation": 3},
        {"t": 0.55, "picture": f"{pic}_idle"},
        {"t": 0.7, "x": 0, "rotation": 0},
    ], "events": [{"time": 0.3, "call": "Attack"}]}
    idle = {"name": "Idle", "length": 1.0, "loop": True, "keys": [
        {"t": 0, "picture": f"{pic}_idle", "x": 0, "y": 0, "rotation": 0},
        {"t": 0.5, "y": 0.08 if floats else -0.03},
        {"t": 1.0, "y": 0},
    ]}
    alive = ["Run", "Idle", "Attack"]
    # A ranged enemy is removed 0.85 s after its death: the fall fits inside.
    return {
        "entry": "Run",
        "states": [run_state(pic, 0.4 if floats else 0.5, 0.12 if floats else 0.06), idle, attack,
                   death_state(pic, 0.8, -0.9 if floats else -0.7, 70 if floats else 80)],
        "transitions": (living(alive, "Run", "Run") + living(alive, "Idle", "Idle") + living(alive, "Attack", "Attack")
                        + [{"from": "*", "to": "Death", "trigger": "Death"}]),
    }


FLOATERS = {"butler", "candle", "bat"}


def frames_state(name, pic, length):
    third = round(length / 3, 3)
    return {"name": name, "length": length, "keys": [
        {"t": 0, "picture": f"{pic}1"}, {"t": third, "picture": f"{pic}2"}, {"t": round(2 * third, 3), "picture": f"{pic}3"}]}


def animation_docs():
    for name, _map, kind, _fn, _splash in ENEMIES:
        doc = melee_doc(name, name in FLOATERS) if kind == "melee" else ranged_doc(name, name in FLOATERS)
        write_json(f"animations/enemy_{name}.json", doc)
    # The bone tumbles end over end; the other bullets fly as drawn.
    write_json("animations/bullet_bone.json", {"entry": "Fly", "states": [
        {"name": "Fly", "length": 0.4, "loop": True, "keys": [
            {"t": 0, "picture": "bullets/bone", "rotation": 0}, {"t": 0.4, "rotation": -360}]}]})
    # Hits and splashes play once and hold their faint last frame until their object goes.
    for kind in HITS:
        write_json(f"animations/bullet_hit_{kind}.json", {"entry": "Hit", "states": [frames_state("Hit", f"effects/hit_{kind}", 0.18)]})
    for kind in SPLASHES:
        write_json(f"animations/enemy_splash_{kind}.json",
                   {"entry": "Splash", "states": [frames_state("Splash", f"effects/splash_{kind}", 0.45)]})


# Seconds from a standing tap to its bullet, per character; the shot's sound
# comes with the bullet. A running left shot's bullet comes 0.01 s after the tap.
STANDING_DELAY = {"detective": 0.1, "professor": 0.16, "witch": 0.05}
SHOOT_STATES = ("Run_Shoot_Left", "Idle_Shoot", "Idle_Shoot_Left")
SHOOT_TRIGGERS = ("Left", "Idle_Shoot", "Idle_Shoot_Left")


def shooting_states(name):
    pic = f"characters/{name}"
    d = STANDING_DELAY[name]
    # Every shot clip is shorter than the shortest cooldown (0.8 x 0.4 = 0.32 s),
    # so the pose is over before the next shot can be taken.
    run_left = {"name": "Run_Shoot_Left", "length": 0.3, "next": "Run", "keys": [
        {"t": 0, "picture": f"{pic}_shootback1", "x": 0, "y": 0, "rotation": -3},
        {"t": 0.04, "x": 0.05},
        {"t": 0.075, "y": 0.08},
        {"t": 0.15, "picture": f"{pic}_shootback2", "y": 0, "rotation": -1},
        {"t": 0.2, "x": 0},
        {"t": 0.225, "y": 0.08},
        {"t": 0.3, "y": 0, "rotation": -3},
    ], "events": [{"time": 0.01, "call": "PlayShootSound"}]}

    def standing(state, picture, push):
        return {"name": state, "length": 0.3, "next": "Idle", "keys": [
            {"t": 0, "picture": f"{pic}_{picture}", "x": 0, "y": 0, "rotation": 0},
            {"t": round(d, 3), "x": 0},
            {"t": round(d + 0.04, 3), "x": push * 0.07, "rotation": push * -4},
            {"t": 0.24, "x": 0, "rotation": 0},
            {"t": 0.26, "picture": f"{pic}_run2"},
            {"t": 0.3, "x": 0, "rotation": 0},
        ], "events": [{"time": d, "call": "PlayShootSound"}]}

    states = [run_left, standing("Idle_Shoot", "shoot", -1), standing("Idle_Shoot_Left", "shootleft", 1)]
    transitions = [
        {"from": "Run", "to": "Run_Shoot_Left", "trigger": "Left"},
        {"from": "Run_Shoot_Left", "to": "Run_Shoot_Left", "trigger": "Left"},
        # A dodge may come while the running shot still plays; it must not be lost.
        {"from": "Run_Shoot_Left", "to": "Dodge", "trigger": "Dodge"},
    ]
    for st in ("Idle", "Idle_Shoot", "Idle_Shoot_Left"):
        transitions.append({"from": st, "to": "Idle_Shoot", "trigger": "Idle_Shoot"})
        transitions.append({"from": st, "to": "Idle_Shoot_Left", "trigger": "Idle_Shoot_Left"})
    return states, transitions


def add_shooting(name):
    """Adds (or renews) the shooting states of a character's controller; the rest stays as it is."""
    path = os.path.join(ROOT, "animations", f"{name}.json")
    with open(path) as f:
        doc = json.load(f)
    states, transitions = shooting_states(name)
    doc["states"] = [s for s in doc["states"] if s["name"] not in SHOOT_STATES] + states
    doc["transitions"] = [t for t in doc["transitions"]
                          if t.get("trigger") not in SHOOT_TRIGGERS and t["from"] not in SHOOT_STATES] + transitions
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=2))


# The fight's sounds. Volume 0.4 puts an effect's peak at -6 dBFS; death cries
# are pitched blips with a wobble, one voice per enemy kind.
SOUNDS = {
    "enemy_shot_candle": {"kind": "noise", "length": 0.25, "pitch": [1400, 250], "volume": 0.4},
    "enemy_shot_jar": {"kind": "tone", "wave": "sine", "length": 0.2, "pitch": [160, 640], "volume": 0.4, "vibrato": 60},
    "enemy_shot_bone": {"kind": "noise", "length": 0.18, "pitch": [500, 1600], "volume": 0.4},
    "enemy_shot_bat": {"kind": "noise", "length": 0.1, "pitch": [4200, 1500], "volume": 0.4},
    "bullet_hit": {"kind": "noise", "length": 0.09, "pitch": [2000, 200], "volume": 0.4},
    "bullet_ricochet": {"kind": "tone", "wave": "triangle", "length": 0.35, "pitch": [3200, 2200], "volume": 0.4, "vibrato": 25},
    "melee_strike": {"kind": "noise", "length": 0.14, "pitch": [700, 90], "volume": 0.4},
    "melee_grab": {"kind": "tone", "wave": "square", "length": 0.16, "pitch": [140, 90], "volume": 0.4, "vibrato": 40},
    "death_butler": {"kind": "tone", "wave": "triangle", "length": 0.6, "pitch": [520, 180], "volume": 0.4, "vibrato": 30},
    "death_candle": {"kind": "tone", "wave": "sine", "length": 0.45, "pitch": [1200, 300], "volume": 0.4, "vibrato": 40},
    "death_brute": {"kind": "tone", "wave": "square", "length": 0.7, "pitch": [150, 55], "volume": 0.4, "vibrato": 20},
    "death_jar": {"kind": "notes", "wave": "triangle", "notes": [[1318, 0.06], [988, 0.06], [740, 0.08], [494, 0.16]], "volume": 0.4},
    "death_zombie": {"kind": "tone", "wave": "square", "length": 0.65, "pitch": [230, 80], "volume": 0.4, "vibrato": 45},
    "death_skeleton": {"kind": "notes", "wave": "square",
                       "notes": [[660, 0.04], [440, 0.04], [587, 0.04], [392, 0.04], [494, 0.05], [330, 0.1]], "volume": 0.4},
    "death_goblin": {"kind": "tone", "wave": "square", "length": 0.4, "pitch": [880, 330], "volume": 0.4, "vibrato": 30},
    "death_bat": {"kind": "tone", "wave": "sine", "length": 0.3, "pitch": [3000, 1400], "volume": 0.4, "vibrato": 60},
}


def add_sounds(sounds=None):
    """Adds sounds (the fight's unless others are given) to the sound list; a name
    already there is left alone."""
    path = os.path.join(ROOT, "audio", "sounds.json")
    with open(path) as f:
        doc = json.load(f)
    for name, description in (SOUNDS if sounds is None else sounds).items():
        if name in doc and doc[name] != description:
            print(f"{path}: \"{name}\" is already there with another sound; left as it is", file=sys.stderr)
            continue
        doc[name] = description
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=1))


def main():
    enemy_art()
    effect_art()
    character_art()
    animation_docs()
    for name in make_art.CHARACTERS:
        add_shooting(name)
    add_sounds()
    if "--sizes" in sys.argv:
        for k, v in SIZES.items():
            print(k, v)
        for k, (_fn, size) in BULLETS.items():
            print(f"bullets/{k}", size)


if __name__ == "__main__":
    main()
    sys.exit(0)
