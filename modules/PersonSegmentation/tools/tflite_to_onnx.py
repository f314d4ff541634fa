#!/usr/bin/python3
"""Converts the selfie segmentation network from its TFLite file to ONNX, which OpenCV's DNN module reads.

Usage: tflite_to_onnx.py <model.tflite> <model.onnx>

The TFLite graph is NHWC; the ONNX graph is NCHW throughout: input "input" [1, 3, H, W] of RGB values in
[0, 1], output "mask" [1, 1, H, W] of person probabilities. Only the operators this network uses are
understood; anything else stops the conversion with an error instead of producing a wrong model.
"""

import os
import struct
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

from tflite_graph import (ACTIVATION_NONE, ACTIVATION_RELU, ACTIVATION_RELU6, ADD, AVERAGE_POOL_2D, CONV_2D, CUSTOM,
                          DEPTHWISE_CONV_2D, DEQUANTIZE, HARD_SWISH, LOGISTIC, MUL, PADDING_SAME, PADDING_VALID, RELU,
                          RESIZE_BILINEAR, TRANSPOSED_CONV_WITH_BIAS, Graph, GraphError)


class ConversionError(Exception):
    pass


def same_padding(size, kernel, stride):
    """TFLite's SAME padding as (before, after): the output has ceil(size / stride) cells."""
    out = -(-size // stride)
    total = max((out - 1) * stride + kernel - size, 0)
    return total // 2, total - total // 2


def explicit_pads(padding, input_shape, kernel_h, kernel_w, stride_h, stride_w):
    if padding == PADDING_VALID:
        return [0, 0, 0, 0]
    if padding != PADDING_SAME:
        raise ConversionError("unknown padding %d" % padding)
    top, bottom = same_padding(input_shape[1], kernel_h, stride_h)
    left, right = same_padding(input_shape[2], kernel_w, stride_w)
    return [top, left, bottom, right]


class Converter:
    def __init__(self, data):
        graph = Graph(data)
        self.tensors = graph.tensors
        self.inputs = graph.inputs
        self.outputs = graph.outputs
        self.operators = graph.operators
        # Constants by tensor index; float16 weights are widened to float32 as DEQUANTIZE does.
        self.constants = dict(graph.constants)
        self.nodes = []
        self.initializers = []
        self.names = {}

    def name(self, index):
        return self.names.setdefault(index, "t%d" % index)

    def constant(self, index):
        if index not in self.constants:
            raise ConversionError("tensor %s should be constant" % self.tensors[index].name)
        return self.constants[index]

    def initializer(self, name, array):
        self.initializers.append(numpy_helper.from_array(np.ascontiguousarray(array), name))
        return name

    def emit(self, op_type, inputs, output, fused=ACTIVATION_NONE, **attributes):
        """Adds a node, followed by its fused activation when it has one."""
        if fused == ACTIVATION_NONE:
            self.nodes.append(helper.make_node(op_type, inputs, [output], **attributes))
            return
        raw = output + "_raw"
        self.nodes.append(helper.make_node(op_type, inputs, [raw], **attributes))
        if fused == ACTIVATION_RELU:
            self.nodes.append(helper.make_node("Relu", [raw], [output]))
        elif fused == ACTIVATION_RELU6:
            self.nodes.append(helper.make_node("Clip", [raw, self.initializer(output + "_lo", np.float32(0)),
                                                        self.initializer(output + "_hi", np.float32(6))], [output]))
        else:
            raise ConversionError("unknown fused activation %d" % fused)

    def convert_operator(self, operator):
        builtin, custom = operator.builtin, operator.custom
        inputs = operator.inputs
        outputs = operator.outputs
        options = operator.options
        out = self.name(outputs[0])
        if builtin == DEQUANTIZE:
            self.constants[outputs[0]] = self.constant(inputs[0]).astype(np.float32)
        elif builtin == CONV_2D:
            weights = self.constant(inputs[1]).astype(np.float32)  # O, H, W, I
            bias = self.constant(inputs[2]).astype(np.float32)
            padding, stride_w, stride_h = options.scalar(0, "b"), options.scalar(1, "i", 1), options.scalar(2, "i", 1)
            fused = options.scalar(3, "b")
            dilation = [options.scalar(5, "i", 1), options.scalar(4, "i", 1)]
            pads = explicit_pads(padding, self.tensors[inputs[0]].shape, weights.shape[1], weights.shape[2],
                                 stride_h, stride_w)
            self.emit("Conv", [self.name(inputs[0]), self.initializer(out + "_w", weights.transpose(0, 3, 1, 2)),
                               self.initializer(out + "_b", bias)], out, fused,
                      kernel_shape=list(weights.shape[1:3]), strides=[stride_h, stride_w], pads=pads,
                      dilations=dilation)
        elif builtin == DEPTHWISE_CONV_2D:
            weights = self.constant(inputs[1]).astype(np.float32)  # 1, H, W, C × multiplier
            bias = self.constant(inputs[2]).astype(np.float32)
            padding, stride_w, stride_h = options.scalar(0, "b"), options.scalar(1, "i", 1), options.scalar(2, "i", 1)
            fused = options.scalar(4, "b")
            dilation = [options.scalar(6, "i", 1), options.scalar(5, "i", 1)]
            channels = self.tensors[inputs[0]].shape[3]
            pads = explicit_pads(padding, self.tensors[inputs[0]].shape, weights.shape[1], weights.shape[2],
                                 stride_h, stride_w)
            self.emit("Conv", [self.name(inputs[0]), self.initializer(out + "_w", weights.transpose(3, 0, 1, 2)),
                               self.initializer(out + "_b", bias)], out, fused,
                      kernel_shape=list(weights.shape[1:3]), strides=[stride_h, stride_w], pads=pads,
                      dilations=dilation, group=channels)
        elif builtin == AVERAGE_POOL_2D:
            padding, stride_w, stride_h = options.scalar(0, "b"), options.scalar(1, "i", 1), options.scalar(2, "i", 1)
            filter_w, filter_h, fused = options.scalar(3, "i"), options.scalar(4, "i"), options.scalar(5, "b")
            pads = explicit_pads(padding, self.tensors[inputs[0]].shape, filter_h, filter_w, stride_h, stride_w)
            # TFLite leaves padded cells out of the mean, as count_include_pad=0 does.
            self.emit("AveragePool", [self.name(inputs[0])], out, fused, kernel_shape=[filter_h, filter_w],
                      strides=[stride_h, stride_w], pads=pads, count_include_pad=0)
        elif builtin in (ADD, MUL):
            for index in inputs:
                if index in self.constants:
                    raise ConversionError("constant operand of an element-wise operator")
            fused = options.scalar(0, "b") if options is not None else ACTIVATION_NONE
            self.emit("Add" if builtin == ADD else "Mul", [self.name(i) for i in inputs], out, fused)
        elif builtin == HARD_SWISH:
            self.nodes.append(helper.make_node("HardSwish", [self.name(inputs[0])], [out]))
        elif builtin == RELU:
            self.nodes.append(helper.make_node("Relu", [self.name(inputs[0])], [out]))
        elif builtin == LOGISTIC:
            self.nodes.append(helper.make_node("Sigmoid", [self.name(inputs[0])], [out]))
        elif builtin == RESIZE_BILINEAR:
            source = self.tensors[inputs[0]].shape
            height, width = (int(v) for v in self.constant(inputs[1]))
            align_corners = options.scalar(2, "B") if options is not None else 0
            half_pixel = options.scalar(3, "B") if options is not None else 0
            mode = "align_corners" if align_corners else ("half_pixel" if half_pixel else "asymmetric")
            scales = np.array([1, 1, height / source[1], width / source[2]], dtype=np.float32)
            self.nodes.append(helper.make_node("Resize", [self.name(inputs[0]), "",
                                                          self.initializer(out + "_scales", scales)], [out],
                                               mode="linear", coordinate_transformation_mode=mode))
        elif builtin == CUSTOM and custom == TRANSPOSED_CONV_WITH_BIAS:
            weights = self.constant(inputs[1]).astype(np.float32)  # O, H, W, I
            bias = self.constant(inputs[2]).astype(np.float32)
            padding, stride_w, stride_h = struct.unpack("<3i", operator.custom_options[:12])
            source = self.tensors[inputs[0]].shape
            target = self.tensors[outputs[0]].shape
            # The custom options use the C enumeration: 1 is SAME, 2 is VALID.
            if padding not in (1, 2):
                raise ConversionError("unknown transposed-convolution padding %d" % padding)
            pads = [0, 0, 0, 0]
            if padding == 1:
                total_h = max((source[1] - 1) * stride_h + weights.shape[1] - target[1], 0)
                total_w = max((source[2] - 1) * stride_w + weights.shape[2] - target[2], 0)
                pads = [total_h // 2, total_w // 2, total_h - total_h // 2, total_w - total_w // 2]
            self.nodes.append(helper.make_node(
                "ConvTranspose", [self.name(inputs[0]), self.initializer(out + "_w", weights.transpose(3, 0, 1, 2)),
                                  self.initializer(out + "_b", bias)], [out],
                kernel_shape=list(weights.shape[1:3]), strides=[stride_h, stride_w], pads=pads))
        else:
            raise ConversionError("operator %s is not understood" % (custom or builtin))

    def convert(self):
        if len(self.inputs) != 1 or len(self.outputs) != 1:
            raise ConversionError("expected one input and one output")
        source = self.tensors[self.inputs[0]]
        target = self.tensors[self.outputs[0]]
        if len(source.shape) != 4 or source.shape[3] != 3 or len(target.shape) != 4 or target.shape[3] != 1:
            raise ConversionError("expected an RGB image in and a one-channel map out")
        self.names[self.inputs[0]] = "input"
        self.names[self.outputs[0]] = "mask"
        for operator in self.operators:
            self.convert_operator(operator)
        nchw = lambda shape: [shape[0], shape[3], shape[1], shape[2]]
        graph = helper.make_graph(
            self.nodes, "person_segmentation",
            [helper.make_tensor_value_info("input", TensorProto.FLOAT, nchw(source.shape))],
            [helper.make_tensor_value_info("mask", TensorProto.FLOAT, nchw(target.shape))],
            self.initializers)
        model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 14)],
                                  producer_name="plumo3 tflite_to_onnx")
        onnx.checker.check_model(model)
        return model


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: tflite_to_onnx.py <model.tflite> <model.onnx>\n")
        return 2
    with open(argv[1], "rb") as source:
        data = source.read()
    try:
        model = Converter(data).convert()
    except (ConversionError, GraphError, struct.error, ValueError, IndexError) as error:
        sys.stderr.write("tflite_to_onnx: %s: %s\n" % (argv[1], error))
        return 1
    # Written beside the target and renamed, so a failed run never leaves half a model behind.
    temporary = argv[2] + ".partial"
    onnx.save(model, temporary)
    os.replace(temporary, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
