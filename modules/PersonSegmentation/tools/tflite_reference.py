#!/usr/bin/python3
"""Runs the selfie segmentation network straight from its TFLite file with NumPy, operator by operator as TFLite
defines them, to check what the converted network computes.

Usage: tflite_reference.py <model.tflite> <input.f32> <output.f32>

The input file holds the planar RGB floats the library feeds its network (3 × H × W, values in [0, 1]); the
output file receives the H × W probabilities. Both are raw little-endian float32.
"""

import struct
import sys

import numpy as np

from tflite_graph import (ADD, AVERAGE_POOL_2D, CONV_2D, CUSTOM, DEPTHWISE_CONV_2D, DEQUANTIZE, HARD_SWISH,
                          LOGISTIC, MUL, PADDING_SAME, RELU, RESIZE_BILINEAR, TRANSPOSED_CONV_WITH_BIAS, GraphError,
                          read_graph)


def padded(x, kernel_h, kernel_w, stride_h, stride_w, padding):
    """x (NHWC) with TFLite's SAME padding of zeros, or as it is for VALID."""
    if padding != PADDING_SAME:
        return x
    pads = []
    for size, kernel, stride in ((x.shape[1], kernel_h, stride_h), (x.shape[2], kernel_w, stride_w)):
        out = -(-size // stride)
        total = max((out - 1) * stride + kernel - size, 0)
        pads.append((total // 2, total - total // 2))
    return np.pad(x, ((0, 0), pads[0], pads[1], (0, 0)))


def windows(x, kernel_h, kernel_w, stride_h, stride_w):
    """Yields (ky, kx, the input cells under that kernel tap for every output cell)."""
    out_h = (x.shape[1] - kernel_h) // stride_h + 1
    out_w = (x.shape[2] - kernel_w) // stride_w + 1
    for ky in range(kernel_h):
        for kx in range(kernel_w):
            yield ky, kx, x[:, ky:ky + stride_h * (out_h - 1) + 1:stride_h, kx:kx + stride_w * (out_w - 1) + 1:stride_w, :]


def conv(x, weights, bias, stride_h, stride_w, padding):
    kernel_h, kernel_w = weights.shape[1:3]
    x = padded(x, kernel_h, kernel_w, stride_h, stride_w, padding)
    out = None
    for ky, kx, cells in windows(x, kernel_h, kernel_w, stride_h, stride_w):
        term = np.einsum("bhwi,oi->bhwo", cells, weights[:, ky, kx, :])
        out = term if out is None else out + term
    return out + bias


def depthwise(x, weights, bias, stride_h, stride_w, padding):
    kernel_h, kernel_w = weights.shape[1:3]
    multiplier = weights.shape[3] // x.shape[3]
    x = padded(np.repeat(x, multiplier, axis=3), kernel_h, kernel_w, stride_h, stride_w, padding)
    out = None
    for ky, kx, cells in windows(x, kernel_h, kernel_w, stride_h, stride_w):
        term = cells * weights[0, ky, kx, :]
        out = term if out is None else out + term
    return out + bias


def average_pool(x, filter_h, filter_w, stride_h, stride_w, padding):
    # Padded cells are left out of each mean.
    ones = np.ones(x.shape[:3] + (1,), dtype=np.float64)
    x, ones = padded(x, filter_h, filter_w, stride_h, stride_w, padding), padded(ones, filter_h, filter_w, stride_h,
                                                                                 stride_w, padding)
    sums = sum(cells for _, _, cells in windows(x, filter_h, filter_w, stride_h, stride_w))
    counts = sum(cells for _, _, cells in windows(ones, filter_h, filter_w, stride_h, stride_w))
    return sums / counts


def resize_bilinear(x, height, width, align_corners, half_pixel):
    def axis(out_size, in_size):
        if align_corners and out_size > 1:
            scale = (in_size - 1) / (out_size - 1)
            source = np.arange(out_size) * scale
        else:
            scale = in_size / out_size
            source = (np.arange(out_size) + 0.5) * scale - 0.5 if half_pixel else np.arange(out_size) * scale
        low = np.floor(source)
        fraction = source - low
        low = low.astype(int)
        return np.clip(low, 0, in_size - 1), np.clip(low + 1, 0, in_size - 1), fraction

    y0, y1, fy = axis(height, x.shape[1])
    x0, x1, fx = axis(width, x.shape[2])
    fy = fy[None, :, None, None]
    fx = fx[None, None, :, None]
    top = x[:, y0][:, :, x0] * (1 - fx) + x[:, y0][:, :, x1] * fx
    bottom = x[:, y1][:, :, x0] * (1 - fx) + x[:, y1][:, :, x1] * fx
    return top * (1 - fy) + bottom * fy


def transposed_conv(x, weights, bias, stride_h, stride_w, out_h, out_w):
    """Each input cell adds its kernel-sized patch to the output; SAME padding trims the excess evenly."""
    kernel_h, kernel_w = weights.shape[1:3]
    full_h = (x.shape[1] - 1) * stride_h + kernel_h
    full_w = (x.shape[2] - 1) * stride_w + kernel_w
    out = np.zeros((x.shape[0], full_h, full_w, weights.shape[0]))
    for ky in range(kernel_h):
        for kx in range(kernel_w):
            out[:, ky:ky + stride_h * (x.shape[1] - 1) + 1:stride_h, kx:kx + stride_w * (x.shape[2] - 1) + 1:stride_w,
                :] += np.einsum("bhwi,oi->bhwo", x, weights[:, ky, kx, :])
    top = (full_h - out_h) // 2
    left = (full_w - out_w) // 2
    return out[:, top:top + out_h, left:left + out_w, :] + bias


def run(graph, image):
    values = {index: constant.astype(np.float64) for index, constant in graph.constants.items()}
    values[graph.inputs[0]] = image
    for op in graph.operators:
        a = [values.get(i) for i in op.inputs]
        o = op.options
        if op.builtin == DEQUANTIZE:
            result = a[0]
        elif op.builtin == CONV_2D:
            result = conv(a[0], a[1], a[2], o.scalar(2, "i", 1), o.scalar(1, "i", 1), o.scalar(0, "b"))
        elif op.builtin == DEPTHWISE_CONV_2D:
            result = depthwise(a[0], a[1], a[2], o.scalar(2, "i", 1), o.scalar(1, "i", 1), o.scalar(0, "b"))
        elif op.builtin == AVERAGE_POOL_2D:
            result = average_pool(a[0], o.scalar(4, "i"), o.scalar(3, "i"), o.scalar(2, "i", 1), o.scalar(1, "i", 1),
                                  o.scalar(0, "b"))
        elif op.builtin == ADD:
            result = a[0] + a[1]
        elif op.builtin == MUL:
            result = a[0] * a[1]
        elif op.builtin == HARD_SWISH:
            result = a[0] * np.clip(a[0] + 3, 0, 6) / 6
        elif op.builtin == RELU:
            result = np.maximum(a[0], 0)
        elif op.builtin == LOGISTIC:
            result = np.exp(-np.logaddexp(0, -a[0]))  # 1 / (1 + e^-x) without overflow
        elif op.builtin == RESIZE_BILINEAR:
            height, width = (int(v) for v in a[1])
            result = resize_bilinear(a[0], height, width, o.scalar(2, "B"), o.scalar(3, "B"))
        elif op.builtin == CUSTOM and op.custom == TRANSPOSED_CONV_WITH_BIAS:
            _, stride_w, stride_h = struct.unpack("<3i", op.custom_options[:12])
            shape = graph.tensors[op.outputs[0]].shape
            result = transposed_conv(a[0], a[1], a[2], stride_h, stride_w, shape[1], shape[2])
        else:
            raise GraphError("operator %s is not understood" % (op.custom or op.builtin))
        if o is not None and op.builtin in (CONV_2D, DEPTHWISE_CONV_2D, AVERAGE_POOL_2D, ADD, MUL):
            fused = o.scalar({CONV_2D: 3, DEPTHWISE_CONV_2D: 4, AVERAGE_POOL_2D: 5}.get(op.builtin, 0), "b")
            if fused != 0:
                raise GraphError("fused activation %d is not understood" % fused)
        values[op.outputs[0]] = result
    return values[graph.outputs[0]]


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: tflite_reference.py <model.tflite> <input.f32> <output.f32>\n")
        return 2
    graph = read_graph(argv[1])
    shape = graph.tensors[graph.inputs[0]].shape
    planar = np.fromfile(argv[2], dtype="<f4").reshape(3, shape[1], shape[2])
    image = planar.transpose(1, 2, 0)[None].astype(np.float64)
    run(graph, image).astype("<f4").reshape(shape[1], shape[2]).tofile(argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
