#!/usr/bin/env python3
"""Writes the main menu's and the shop's SVG pictures into assets/art/menu/ and
assets/art/items/.

The same hand as tools/make_art.py: dark outlines (#1b1420), flat fills with one
shade step away from the light, light from the upper left. The portraits reuse
the run's character drawings, so a character looks the same in the menu and in
the run. Keep every picture to what the SVG reader of the front end draws:
paths, rects, circles, ellipses, lines, groups with transforms, opacity; no
nested <svg>, no filters, no text.
Run it again after changing a picture here; the SVGs are committed.
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_art  # noqa: E402
from make_art import INK, shade, svg, write  # noqa: E402

PANEL = "#120c18"
BORDER = "#e8e0f0"


def body_of(doc):
    # The drawing inside a picture's <svg> element, to place in another picture.
    return re.sub(r"^<svg[^>]*>\n?|</svg>\n?$", "", doc.strip())


# --- portraits: 170 x 230, the character standing in its own light ---
BACKS = {"detective": ("#241a2e", "#ffcf6b"), "professor": ("#132428", "#7dff9a"), "witch": ("#1a1f33", "#ffb347")}


def portrait(name, locked):
    back, glow = BACKS[name]
    figure = body_of(make_art.character(name, "run2"))
    parts = [
        f'<rect x="4" y="4" width="162" height="222" rx="20" fill="{back}" stroke="{INK}" stroke-width="6"/>',
        f'<ellipse cx="72" cy="84" rx="70" ry="70" fill="{glow}" opacity="0.18"/>',
        f'<ellipse cx="85" cy="206" rx="54" ry="10" fill="#000000" opacity="0.35"/>',
        f'<g transform="translate(-2 6) scale(1.5)">{figure}</g>',
    ]
    if locked:
        # A shadow over the figure and a padlock: the silhouette still reads.
        parts.append(f'<rect x="7" y="7" width="156" height="216" rx="18" fill="{PANEL}" opacity="0.78"/>')
        parts.append(f'<path d="M66,112 L66,96 Q66,74 85,74 Q104,74 104,96 L104,112" fill="none" stroke="{INK}" stroke-width="16"/>')
        parts.append(f'<path d="M66,112 L66,96 Q66,74 85,74 Q104,74 104,96 L104,112" fill="none" stroke="#9a9aa8" stroke-width="8"/>')
        parts.append(f'<rect x="56" y="108" width="58" height="48" rx="8" fill="#c9c9d4" stroke="{INK}" stroke-width="5"/>')
        parts.append(f'<rect x="86" y="112" width="24" height="40" rx="5" fill="{shade("#c9c9d4")}"/>')
        parts.append(f'<circle cx="85" cy="128" r="6" fill="{INK}"/><rect x="82" y="130" width="6" height="14" fill="{INK}"/>')
    return svg(170, 230, "\n".join(parts))


def portrait_outline():
    return svg(190, 250, f'<rect x="5" y="5" width="180" height="240" rx="26" fill="none" stroke="{INK}" stroke-width="10"/>'
                         f'<rect x="5" y="5" width="180" height="240" rx="26" fill="none" stroke="#ffd23f" stroke-width="5"/>')


# --- switches: 72 x 72 ---
def switch_back(body):
    return svg(72, 72, f'<rect x="4" y="4" width="64" height="64" rx="14" fill="{PANEL}" fill-opacity="0.85" stroke="{BORDER}" stroke-width="3"/>' + body)


def speaker(off):
    s = (f'<path d="M16,29 L26,29 L38,18 L38,54 L26,43 L16,43 Z" fill="#ffffff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    if off:
        s += f'<path d="M44,28 L58,44 M58,28 L44,44" stroke="#e0303c" stroke-width="5" stroke-linecap="round"/>'
    else:
        s += (f'<path d="M44,28 Q50,36 44,44" stroke="#ffffff" stroke-width="4" fill="none" stroke-linecap="round"/>'
              f'<path d="M50,22 Q60,36 50,50" stroke="#ffffff" stroke-width="4" fill="none" stroke-linecap="round"/>')
    return switch_back(s)


def note(off):
    s = (f'<path d="M28,48 L28,20 L52,15 L52,43" stroke="#ffffff" stroke-width="5" fill="none" stroke-linejoin="round"/>'
         f'<ellipse cx="23" cy="49" rx="8" ry="6" fill="#ffffff" stroke="{INK}" stroke-width="2"/>'
         f'<ellipse cx="47" cy="44" rx="8" ry="6" fill="#ffffff" stroke="{INK}" stroke-width="2"/>')
    if off:
        s += f'<path d="M14,14 L58,58" stroke="{INK}" stroke-width="9" stroke-linecap="round"/><path d="M14,14 L58,58" stroke="#e0303c" stroke-width="5" stroke-linecap="round"/>'
    return switch_back(s)


def mail():
    return switch_back(f'<rect x="13" y="21" width="46" height="32" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
                       f'<path d="M14,23 L36,40 L58,23" stroke="{INK}" stroke-width="3" fill="none"/>')


def star():
    pts = []
    for k in range(10):
        r = 22 if k % 2 == 0 else 9
        a = math.radians(-90 + k * 36)
        pts.append(f"{36 + r * math.cos(a):.1f},{37 + r * math.sin(a):.1f}")
    return switch_back(f'<polygon points="{" ".join(pts)}" fill="#ffd23f" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


# --- slots, entries, panels ---
def slot():
    return svg(96, 96, f'<rect x="4" y="4" width="88" height="88" rx="16" fill="#2a2033" fill-opacity="0.9" stroke="{BORDER}" stroke-opacity="0.7" stroke-width="3"/>'
                       f'<rect x="10" y="58" width="76" height="28" rx="10" fill="#000000" opacity="0.18"/>')


def slot_active():
    return svg(96, 96, f'<rect x="4" y="4" width="88" height="88" rx="16" fill="#33244a" fill-opacity="0.95" stroke="#c89bff" stroke-width="4"/>'
                       f'<rect x="10" y="58" width="76" height="28" rx="10" fill="#000000" opacity="0.18"/>')


def slot_selected():
    return svg(112, 112, f'<rect x="4" y="4" width="104" height="104" rx="22" fill="#ffd23f" opacity="0.35"/>'
                         f'<rect x="5" y="5" width="102" height="102" rx="22" fill="none" stroke="#ffd23f" stroke-width="6"/>')


def entry():
    return svg(700, 72, f'<rect x="2" y="2" width="696" height="68" rx="14" fill="#241a2e" fill-opacity="0.92" stroke="{BORDER}" stroke-opacity="0.45" stroke-width="2"/>'
                        f'<rect x="8" y="8" width="60" height="56" rx="10" fill="#000000" opacity="0.25"/>')


def buy_button(fill="#3f7a3a"):
    # Drawn at the size it is shown (120 x 66): a thumb's height, as every button.
    return svg(120, 66, f'<rect x="3" y="3" width="114" height="60" rx="14" fill="{fill}" stroke="{INK}" stroke-width="4"/>'
                        f'<rect x="9" y="7" width="102" height="16" rx="8" fill="#ffffff" opacity="0.15"/>'
                        f'<rect x="3" y="43" width="114" height="19" rx="9" fill="#000000" opacity="0.2"/>')


def owned_badge():
    # Where an owned item's buy button was: a flat dark plate with a tick, no
    # bevel, so it reads as a state and not as something to press.
    return svg(120, 66, f'<rect x="3" y="3" width="114" height="60" rx="14" fill="#2a2233" stroke="#8f86a0" stroke-width="3" '
                        f'stroke-dasharray="8 5"/>'
                        f'<path d="M14,34 L22,42 L36,24" fill="none" stroke="#7dff9a" stroke-width="6" stroke-linecap="round" '
                        f'stroke-linejoin="round"/>')


def page_button(left):
    arrow = "M40,16 L22,32 L40,48" if left else "M24,16 L42,32 L24,48"
    return svg(64, 64, f'<rect x="3" y="3" width="58" height="58" rx="14" fill="#5a3d52" stroke="{INK}" stroke-width="4"/>'
                       f'<path d="{arrow}" stroke="#ffffff" stroke-width="7" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')


def backdrop():
    # The mansion's hall by lantern light: far arches, a floor line, a glow.
    parts = ['<rect x="0" y="0" width="1280" height="720" fill="#241a2e"/>',
             '<ellipse cx="640" cy="300" rx="520" ry="300" fill="#ffcf6b" opacity="0.06"/>']
    for i in range(6):
        x = 40 + i * 220
        parts.append(f'<path d="M{x},560 L{x},240 Q{x + 90},150 {x + 180},240 L{x + 180},560 Z" fill="#1b1424" opacity="0.7"/>')
        parts.append(f'<path d="M{x + 20},560 L{x + 20},250 Q{x + 90},178 {x + 160},250 L{x + 160},560 Z" fill="#2e2139" opacity="0.8"/>')
    parts.append('<rect x="0" y="560" width="1280" height="160" fill="#3a2a33"/>')
    parts.append('<rect x="0" y="560" width="1280" height="10" fill="#5a3d52"/>')
    for i in range(16):
        parts.append(f'<rect x="{i * 80}" y="570" width="4" height="150" fill="#2a1d26"/>')
    return svg(1280, 720, "\n".join(parts))


# --- the 21 item icons: 96 x 96, in the table's order ---
def o(w=4):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round"'


def icon_gold_tooth():
    return (f'<path d="M26,22 Q48,10 70,22 Q78,44 68,58 L62,82 Q56,88 52,78 L48,62 L44,78 Q40,88 34,82 L28,58 Q18,44 26,22 Z" fill="#ffd23f" {o()}/>'
            f'<path d="M58,24 Q70,26 70,40 Q66,54 62,60 L60,74 Z" fill="{shade("#ffd23f")}"/>'
            f'<ellipse cx="36" cy="30" rx="7" ry="4" fill="#ffffff" opacity="0.7" transform="rotate(-20 36 30)"/>')


def icon_lucky_penny():
    leaf = "".join(f'<circle cx="{48 + 9 * math.cos(math.radians(a)):.1f}" cy="{46 + 9 * math.sin(math.radians(a)):.1f}" r="8" fill="#5fae4a" stroke="{INK}" stroke-width="2"/>'
                   for a in (0, 90, 180, 270))
    return (f'<circle cx="48" cy="48" r="36" fill="#b86a2e" {o()}/><circle cx="48" cy="48" r="27" fill="#d98a48"/>{leaf}'
            f'<path d="M48,54 L50,66" stroke="{INK}" stroke-width="3"/>')


def boot(fill, extra=""):
    return (f'<path d="M30,14 L58,14 L58,56 L82,64 Q88,70 84,80 L22,80 Q18,60 30,54 Z" fill="{fill}" {o()}/>'
            f'<path d="M48,16 L58,16 L58,56 L48,54 Z" fill="{shade(fill)}"/>'
            f'<rect x="20" y="76" width="66" height="8" rx="3" fill="{INK}"/>' + extra)


def icon_asbestos_boots():
    flame = (f'<path d="M70,52 Q60,36 72,22 Q74,34 82,30 Q90,46 80,54 Z" fill="#ff8a2a" {o(3)}/>'
             f'<path d="M74,50 Q70,42 75,34 Q78,42 80,46 Z" fill="#ffd23f"/>')
    return boot("#9a9aa8", flame)


def icon_iron_helmet():
    return (f'<path d="M14,62 Q14,20 48,18 Q82,20 82,62 Z" fill="#8a8f9e" {o()}/>'
            f'<path d="M56,20 Q82,24 82,62 L62,62 Z" fill="{shade("#8a8f9e")}"/>'
            f'<rect x="8" y="60" width="80" height="12" rx="5" fill="#6b6f7a" {o()}/>'
            f'<path d="M48,18 L48,60" stroke="{INK}" stroke-width="3"/>'
            f'<ellipse cx="30" cy="34" rx="7" ry="4" fill="#ffffff" opacity="0.5" transform="rotate(-40 30 34)"/>')


def icon_salted_socks():
    salt = "".join(f'<rect x="{x}" y="{y}" width="7" height="7" fill="#ffffff" {o(2)} transform="rotate(20 {x + 3} {y + 3})"/>'
                   for x, y in ((66, 18), (76, 32), (64, 40)))
    return (f'<path d="M26,12 L52,12 L52,54 Q52,64 62,66 Q78,70 74,82 Q70,90 52,86 L36,82 Q24,78 26,62 Z" fill="#e9e4d8" {o()}/>'
            f'<rect x="26" y="12" width="26" height="12" fill="#c04050" {o(3)}/>'
            f'<path d="M40,24 L52,24 L52,54 Q52,62 58,66 L48,70 Q40,60 40,48 Z" fill="{shade("#e9e4d8", 0.85)}"/>' + salt)


def speed_lines():
    return "".join(f'<path d="M{x},{y} L{x + 18},{y}" stroke="#6fd3ff" stroke-width="5" stroke-linecap="round"/>' for x, y in ((4, 40), (8, 54), (2, 68)))


def icon_running_shoes():
    return (speed_lines() +
            f'<path d="M26,40 Q34,30 48,38 L62,50 Q86,54 88,70 L88,76 L24,76 Q20,56 26,40 Z" fill="#e04848" {o()}/>'
            f'<path d="M24,68 L88,68 L88,78 L24,78 Z" fill="#ffffff" {o(3)}/>'
            f'<path d="M40,42 L48,50 M46,38 L54,46" stroke="#ffffff" stroke-width="3"/>')


def icon_coffee_flask():
    steam = "".join(f'<path d="M{x},24 Q{x - 6},16 {x},10 Q{x + 6},4 {x},-2" stroke="#e8e0f0" stroke-width="3" fill="none" opacity="0.8"/>' for x in (40, 54))
    return (f'<g transform="translate(0 8)">{steam}'
            f'<rect x="28" y="24" width="40" height="58" rx="10" fill="#2f5b5e" {o()}/>'
            f'<rect x="52" y="26" width="14" height="54" rx="6" fill="{shade("#2f5b5e")}"/>'
            f'<rect x="34" y="16" width="28" height="10" rx="3" fill="#5a3d52" {o(3)}/>'
            f'<rect x="28" y="44" width="40" height="14" fill="#c08a3e" {o(3)}/></g>')


def icon_rabbits_foot():
    return (f'<path d="M42,12 L54,12 L54,22 L42,22 Z" fill="#c08a3e" {o(3)}/>'
            f'<path d="M36,22 L60,22 Q70,50 64,70 Q58,88 44,86 Q28,82 30,62 Q30,40 36,22 Z" fill="#efe6d0" {o()}/>'
            f'<path d="M52,24 L60,22 Q70,50 64,70 Q60,80 54,84 Q62,60 52,24 Z" fill="{shade("#efe6d0", 0.82)}"/>'
            f'<circle cx="40" cy="78" r="4" fill="#e8a0a8"/><circle cx="50" cy="80" r="4" fill="#e8a0a8"/>')


def heart_path(fill):
    return (f'<path d="M48,84 Q14,60 12,36 Q12,16 30,14 Q42,14 48,28 Q54,14 66,14 Q84,16 84,36 Q82,60 48,84 Z" fill="{fill}" {o()}/>'
            f'<path d="M66,16 Q84,18 84,36 Q82,58 50,82 Q72,56 66,16 Z" fill="{shade(fill)}"/>'
            f'<ellipse cx="28" cy="30" rx="7" ry="4" fill="#ffffff" opacity="0.55" transform="rotate(-35 28 30)"/>')


def icon_red_heart():
    return heart_path("#e0303c")


def icon_garlic_wreath():
    bulbs = ""
    for k in range(7):
        a = math.radians(k * 360 / 7 - 90)
        x, y = 48 + 28 * math.cos(a), 50 + 28 * math.sin(a)
        bulbs += (f'<path d="M{x:.1f},{y - 12:.1f} Q{x + 12:.1f},{y - 2:.1f} {x + 8:.1f},{y + 8:.1f} Q{x:.1f},{y + 12:.1f} {x - 8:.1f},{y + 8:.1f} '
                  f'Q{x - 12:.1f},{y - 2:.1f} {x:.1f},{y - 12:.1f} Z" fill="#f4ecd8" {o(3)}/>'
                  f'<path d="M{x:.1f},{y - 10:.1f} L{x:.1f},{y + 10:.1f}" stroke="#c9bfa4" stroke-width="2"/>')
    return f'<circle cx="48" cy="50" r="28" fill="none" stroke="#5fae4a" stroke-width="6"/>' + bulbs


def icon_holy_water():
    return (f'<rect x="40" y="8" width="16" height="14" rx="3" fill="#8a6a4f" {o(3)}/>'
            f'<path d="M38,22 L58,22 L58,32 Q80,42 78,64 Q76,88 48,88 Q20,88 18,64 Q16,42 38,32 Z" fill="#9fd6ff" {o()}/>'
            f'<path d="M20,62 Q48,54 76,62 Q76,86 48,86 Q20,86 20,62 Z" fill="#4a8fd6"/>'
            f'<path d="M48,44 L48,74 M38,54 L58,54" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')


def icon_silver_locket():
    return (f'<path d="M30,8 Q48,30 66,8" stroke="#c9c9d4" stroke-width="4" fill="none"/>'
            f'<g transform="translate(10 20) scale(0.8)">{heart_path("#c9c9d4")}</g>'
            f'<circle cx="48" cy="50" r="7" fill="#6b3fa0" {o(2)}/>')


def icon_hagglers_ledger():
    return (f'<path d="M18,18 L70,14 L78,76 L24,82 Z" fill="#7a4a2a" {o()}/>'
            f'<path d="M24,22 L66,18 L72,72 L28,76 Z" fill="#f4ecd8" {o(2)}/>'
            f'<circle cx="40" cy="36" r="6" fill="none" stroke="#e0303c" stroke-width="4"/>'
            f'<circle cx="58" cy="60" r="6" fill="none" stroke="#e0303c" stroke-width="4"/>'
            f'<path d="M62,30 L36,66" stroke="#e0303c" stroke-width="5" stroke-linecap="round"/>')


def icon_lullaby_box():
    return (f'<rect x="14" y="44" width="68" height="40" rx="4" fill="#8a5a2b" {o()}/>'
            f'<rect x="60" y="46" width="20" height="36" fill="{shade("#8a5a2b")}"/>'
            f'<path d="M14,44 L26,26 L88,26 L82,44 Z" fill="#a8743c" {o()}/>'
            f'<rect x="82" y="60" width="10" height="5" fill="#c9c9d4" {o(2)}/>'
            f'<path d="M40,22 L40,6 L56,2 L56,18" stroke="#ffffff" stroke-width="4" fill="none"/>'
            f'<circle cx="36" cy="22" r="5" fill="#ffffff"/><circle cx="52" cy="18" r="5" fill="#ffffff"/>'
            f'<path d="M30,60 L66,60" stroke="#ffd23f" stroke-width="4"/>')


def pistol(fill, accent):
    return (f'<path d="M14,30 L82,30 L82,46 L44,46 L40,78 L22,78 L26,46 L14,46 Z" fill="{fill}" {o()}/>'
            f'<path d="M44,46 Q52,62 40,62" stroke="{accent}" stroke-width="5" fill="none"/>'
            f'<rect x="18" y="34" width="60" height="5" fill="#ffffff" opacity="0.25"/>')


def icon_hair_trigger():
    return pistol("#5a5f6e", "#ffd23f") + f'<path d="M84,20 L90,12 M86,30 L94,28" stroke="#ffd23f" stroke-width="4" stroke-linecap="round"/>'


def icon_oiled_spring():
    coil = "".join(f'<ellipse cx="48" cy="{20 + k * 12}" rx="26" ry="7" fill="none" stroke="{INK}" stroke-width="9"/>'
                   f'<ellipse cx="48" cy="{20 + k * 12}" rx="26" ry="7" fill="none" stroke="#c9c9d4" stroke-width="4"/>' for k in range(6))
    return coil + f'<path d="M76,70 Q84,80 76,86 Q68,80 76,70 Z" fill="#c08a3e" {o(2)}/>'


def icon_steady_hand():
    return (f'<path d="M30,86 L30,50 Q24,40 26,30 L32,30 L36,46 L36,16 Q36,10 42,10 Q48,10 48,16 L48,40 L50,12 Q50,6 56,6 Q62,6 62,12 L60,40 '
            f'L64,18 Q66,12 71,13 Q76,14 75,20 L72,44 L76,32 Q79,28 83,30 Q86,33 84,38 L74,66 Q70,78 66,86 Z" fill="#e8c39e" {o()}/>'
            f'<path d="M62,44 L72,44 L74,66 L66,86 L60,86 Q68,66 62,44 Z" fill="{shade("#e8c39e")}"/>')


def icon_quick_draw():
    return (f'<path d="M30,20 L66,20 L72,84 L36,84 Z" fill="#7a4a2a" {o()}/>'
            f'<path d="M56,22 L66,20 L72,84 L62,84 Z" fill="{shade("#7a4a2a")}"/>'
            f'<rect x="38" y="6" width="22" height="20" rx="4" fill="#5a5f6e" {o(3)}/>'
            f'<path d="M10,48 L24,48 M6,60 L24,60 M12,72 L24,72" stroke="#6fd3ff" stroke-width="5" stroke-linecap="round"/>')


def icon_cursed_bullet():
    return (f'<ellipse cx="48" cy="52" rx="32" ry="34" fill="#6b3fa0" opacity="0.35"/>'
            f'<path d="M34,84 L34,40 Q34,12 48,8 Q62,12 62,40 L62,84 Z" fill="#b08a1a" {o()}/>'
            f'<path d="M34,48 L62,48 L62,84 L34,84 Z" fill="#8a6a4f" {o(3)}/>'
            f'<circle cx="44" cy="62" r="3" fill="#7dff9a"/><circle cx="53" cy="62" r="3" fill="#7dff9a"/>'
            f'<path d="M42,72 L54,72" stroke="#7dff9a" stroke-width="3"/>')


def icon_seven_league_boots():
    wing = (f'<path d="M58,22 Q80,8 92,14 Q82,20 88,26 Q76,28 82,34 Q68,36 58,34 Z" fill="#ffffff" {o(3)}/>')
    return boot("#5a3d52", wing)


def icon_phoenix_feather():
    return (f'<path d="M24,86 Q30,50 52,26 Q66,12 82,8 Q82,30 68,50 Q50,74 24,86 Z" fill="#ff8a2a" {o()}/>'
            f'<path d="M40,66 Q54,44 82,10 Q80,34 66,52 Q54,66 40,66 Z" fill="#e0303c"/>'
            f'<path d="M24,86 Q46,50 78,14" stroke="#ffd23f" stroke-width="3" fill="none"/>'
            f'<path d="M16,92 L26,82" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')


ITEMS = [
    ("gold_tooth", icon_gold_tooth), ("lucky_penny", icon_lucky_penny), ("asbestos_boots", icon_asbestos_boots),
    ("iron_helmet", icon_iron_helmet), ("salted_socks", icon_salted_socks), ("running_shoes", icon_running_shoes),
    ("coffee_flask", icon_coffee_flask), ("rabbits_foot", icon_rabbits_foot), ("red_heart", icon_red_heart),
    ("garlic_wreath", icon_garlic_wreath), ("holy_water", icon_holy_water), ("silver_locket", icon_silver_locket),
    ("hagglers_ledger", icon_hagglers_ledger), ("lullaby_box", icon_lullaby_box), ("hair_trigger", icon_hair_trigger),
    ("oiled_spring", icon_oiled_spring), ("steady_hand", icon_steady_hand), ("quick_draw", icon_quick_draw),
    ("cursed_bullet", icon_cursed_bullet), ("seven_league_boots", icon_seven_league_boots),
    ("phoenix_feather", icon_phoenix_feather),
]


def main():
    for name in BACKS:
        write(f"menu/portrait_{name}", portrait(name, False))
        write(f"menu/portrait_{name}_locked", portrait(name, True))
    write("menu/portrait_outline", portrait_outline())
    write("menu/sound_on", speaker(False))
    write("menu/sound_off", speaker(True))
    write("menu/music_on", note(False))
    write("menu/music_off", note(True))
    write("menu/mail", mail())
    write("menu/rate", star())
    write("menu/slot", slot())
    write("menu/slot_active", slot_active())
    write("menu/slot_selected", slot_selected())
    write("menu/shop_entry", entry())
    write("menu/buy", buy_button())
    write("menu/buy_poor", buy_button("#5b5560"))
    write("menu/owned", owned_badge())
    write("menu/page_left", page_button(True))
    write("menu/page_right", page_button(False))
    write("menu/backdrop", backdrop())
    write("menu/panel_shop", make_art.panel(720, 620))
    write("menu/panel_inventory", make_art.panel(500, 600))
    write("menu/panel_message", make_art.panel(1040, 60))
    # Entry 0: the picture of an empty slot, a faint mark that says "put something here".
    write("items/empty", svg(96, 96, '<circle cx="48" cy="48" r="26" fill="none" stroke="#e8e0f0" stroke-opacity="0.25" '
                                     'stroke-width="4" stroke-dasharray="8 8"/>'))
    for name, draw in ITEMS:
        write(f"items/{name}", svg(96, 96, draw()))


if __name__ == "__main__":
    main()
    sys.exit(0)
