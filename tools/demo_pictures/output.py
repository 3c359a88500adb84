"""Writing the pictures: files of bytes, baseline JPEGs turned from PNGs by
ImageMagick's convert, and the PNG bytes of a picture."""
import os
import subprocess
import tempfile

import demo_paint as paint


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def write_jpeg(path, png):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "picture.png")
        write(source, png)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", source, "-strip", "-alpha", "off", "-interlace", "none", "-quality", "90",
                        "jpg:" + path], check=True)


def picture_bytes(picture):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "p.png")
        paint.save_png(picture, path)
        with open(path, "rb") as f:
            return f.read()
