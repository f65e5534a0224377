#!/usr/bin/env python3
"""Writes the first run's prompt pictures into assets/art/hud/: a gloved hand
that taps (with a ring where the finger meets the screen), one that swipes
down (with the arrow of its stroke), and a pad's button cap for the prompts a
pad player sees (the game writes the button's name on it).

The same hand as tools/make_art.py: dark outlines (#1b1420), flat fills with one
shade step on the side away from the light, light from the upper left. Only
paths, rects, circles, ellipses and groups, as the front end's SVG reader draws.
Run it again after changing a picture here; the SVGs are committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import INK, shade, svg, write  # noqa: E402

GLOVE = "#f3ead8"
RING = "#ffd23f"


def hand(dx, dy):
    # A pointing hand, index finger up, its tip near (dx + 58, dy + 14).
    s = shade(GLOVE, 0.8)
    g = [f'<g transform="translate({dx},{dy})">']
    # The folded fingers and palm, the shade on the right, away from the light.
    g.append(f'<rect x="34" y="58" width="60" height="54" rx="18" fill="{GLOVE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<path d="M76 60 h2 a16 16 0 0 1 16 16 v18 a16 16 0 0 1 -16 16 h-2 z" fill="{s}"/>')
    g.append(f'<rect x="34" y="58" width="60" height="54" rx="18" fill="none" stroke="{INK}" stroke-width="3"/>')
    for y in (72, 86, 100):
        g.append(f'<path d="M68 {y} h20" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    # The thumb across the palm's left.
    g.append(f'<ellipse cx="36" cy="80" rx="11" ry="17" fill="{GLOVE}" stroke="{INK}" stroke-width="3"/>')
    # The index finger, pointing.
    g.append(f'<rect x="47" y="10" width="22" height="64" rx="11" fill="{GLOVE}" stroke="{INK}" stroke-width="3"/>')
    g.append(f'<rect x="60" y="16" width="6" height="52" rx="3" fill="{s}"/>')
    # The cuff.
    g.append(f'<rect x="40" y="108" width="48" height="14" rx="5" fill="#6b3fa0" stroke="{INK}" stroke-width="3"/>')
    g.append('</g>')
    return "".join(g)


def hand_tap():
    ring = (f'<circle cx="58" cy="18" r="16" fill="none" stroke="{INK}" stroke-width="7" opacity="0.8"/>'
            f'<circle cx="58" cy="18" r="16" fill="none" stroke="{RING}" stroke-width="3"/>'
            f'<circle cx="58" cy="18" r="27" fill="none" stroke="{RING}" stroke-width="2" opacity="0.55"/>')
    return svg(128, 136, ring + hand(0, 10))


def hand_swipe():
    # The arrow of the stroke beside the hand, pointing down.
    arrow = (f'<path d="M120 14 v70" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
             f'<path d="M120 14 v70" stroke="{RING}" stroke-width="7" stroke-linecap="round"/>'
             f'<path d="M100 82 l20 26 l20 -26 z" fill="{RING}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    return svg(152, 136, hand(0, 8) + arrow)


def pad_button():
    # A pill-shaped cap, lit from the upper left, pressed in the tap's gold ring.
    face = "#4b3f5a"
    return svg(216, 96,
               f'<rect x="3" y="3" width="210" height="90" rx="45" fill="{INK}"/>'
               f'<rect x="8" y="8" width="200" height="80" rx="40" fill="{RING}"/>'
               f'<rect x="14" y="14" width="188" height="68" rx="34" fill="{face}" stroke="{INK}" stroke-width="3"/>'
               f'<rect x="30" y="62" width="160" height="16" rx="8" fill="{shade(face, 0.7)}"/>'
               f'<rect x="34" y="20" width="120" height="14" rx="7" fill="#ffffff" opacity="0.16"/>')


def main():
    write("hud/hand_tap", hand_tap())
    write("hud/hand_swipe", hand_swipe())
    write("hud/pad_button", pad_button())


if __name__ == "__main__":
    main()
