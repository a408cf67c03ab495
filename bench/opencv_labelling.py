#!/usr/bin/python3
"""Prints the seconds OpenCV needs to label the 4-connected components of a PBM picture.

Reading the file is not timed. Threads do not always help OpenCV here, so it is tried with and
without them, and its best time counts.
"""
import sys
import timeit

import cv2

ink = (cv2.imread(sys.argv[1], cv2.IMREAD_GRAYSCALE) == 0).astype("uint8")
times = []
for threads in (cv2.getNumThreads(), 1):
    cv2.setNumThreads(threads)
    times += timeit.repeat(
        lambda: cv2.connectedComponentsWithStats(ink, connectivity=4), number=1, repeat=3
    )
print(min(times))
