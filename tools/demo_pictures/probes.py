"""The checks of the points pixel tests read back from the window: each
lies where its module's notes say, in the colour they give."""
import sys

PROBE_REACH, PROBE_SPREAD = 12, 8  # around a probe, the picture spans at most this much in a channel


def check_probes(picture, probes, name, reach=PROBE_REACH):
    """Each probe lies in a flat patch and has the colour its notes give:
    a test reads them back from the real window."""
    for (x, y), colour in probes:
        patch = picture.crop((x - reach, y - reach, x + reach + 1, y + reach + 1))
        seen = picture.getpixel((x, y))[:3]
        spread = max(high - low for low, high in patch.convert("RGB").getextrema())
        if spread > PROBE_SPREAD or seen != colour:
            sys.exit("%s: the probe at (%d, %d) is %s and spans %d around it; the notes say %s"
                     % (name, x, y, seen, spread, colour))


def check_widget_probes(name, picture, probes):
    """Each of the picture's probes has exactly its colour."""
    for (x, y), colour in probes.get(name, ()):
        seen = picture.getpixel((x, y))[:len(colour)]
        if seen != colour:
            sys.exit("%s: the probe at (%d, %d) is %s; the notes say %s" % (name, x, y, seen, colour))
