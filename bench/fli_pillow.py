#!/usr/bin/python3
"""Pillow's FLI reader over the same passes as flidump --loops: every frame of the file
decoded, K times. Usage: fli_pillow.py K FILE"""
import sys

from PIL import Image


def main():
    loops, path = int(sys.argv[1]), sys.argv[2]
    frames = 0
    for _ in range(loops):
        with Image.open(path) as image:
            for index in range(image.n_frames):
                image.seek(index)
                image.load()
                frames += 1
    print("frames", frames)


main()
