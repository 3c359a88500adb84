"""The demo pictures' generator, one module per screen or group of screens;
tools/make_demo_pictures.py runs them all. The shared brushes and palettes
are tools/demo_paint.py's, the files written by hand tools/demo_files.py's."""
