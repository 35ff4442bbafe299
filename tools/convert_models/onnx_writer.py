"""Writes a TensorFlow Lite graph (tflite_file.Graph) as an ONNX graph that OpenCV 4.6's DNN
module loads.

Activations of four dimensions change from TFLite's NHWC to ONNX's NCHW, and the weights with
them: a convolution's OHWI filter becomes OIHW, a depthwise filter [1,kh,kw,C] a grouped
convolution's [C,1,kh,kw], PReLU slopes [1,1,C] become [C,1,1]. TFLite's SAME padding is written
as explicit pads, uneven where TFLite pads one pixel more after (stride 2 on an even size).
Float16 weights behind DEQUANTIZE become float32 initializers. Opset 11; only the forms OpenCV
4.6 reads (HardSigmoid times x for hard-swish, Clip is not used, Resize with constant scales).
"""

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

import tflite_file as T

OPSET = 11
NHWC_TO_NCHW = (0, 3, 1, 2)


def _same_pads(size, kernel, stride):
    """(before, after) of TFLite's SAME padding along one axis."""
    out = (size + stride - 1) // stride
    total = max((out - 1) * stride + kernel - size, 0)
    before = total // 2
    return before, total - before


class _Builder:
    def __init__(self, graph):
        self.graph = graph
        self.nodes = []
        self.initializers = []
        self.names = {}  # TFLite tensor index -> ONNX name
        self.constants = {}  # TFLite tensor index -> numpy array (weights, folded DEQUANTIZE)
        for i, t in enumerate(graph.tensors):
            if t.data is not None:
                self.constants[i] = t.data
        self.counter = 0

    def fresh(self, what):
        self.counter += 1
        return f"{what}_{self.counter}"

    def constant(self, array, what, dtype=np.float32):
        name = self.fresh(what)
        self.initializers.append(numpy_helper.from_array(np.asarray(array, dtype=dtype), name))
        return name

    def node(self, op, inputs, output=None, **attributes):
        output = output or self.fresh(op.lower())
        self.nodes.append(helper.make_node(op, inputs, [output], name=output, **attributes))
        return output

    def tensor_name(self, index):
        return self.names[index]

    def output_name(self, op):
        t = self.graph.tensors[op.outputs[0]]
        return f"{t.name}_{op.outputs[0]}"

    def activation(self, name, kind, final):
        if kind == T.ACTIVATION_NONE:
            return name
        if kind == T.ACTIVATION_RELU:
            return self.node("Relu", [name], final)
        raise ValueError(f"fused activation {kind} not supported")

    def spatial_pads(self, shape, kh, kw, sh, sw, padding):
        if padding != T.PADDING_SAME:
            return [0, 0, 0, 0]
        top, bottom = _same_pads(shape[1], kh, sh)
        left, right = _same_pads(shape[2], kw, sw)
        return [top, left, bottom, right]

    def convert(self, op):
        g = self.graph
        o = op.options
        c = op.code
        out = self.output_name(op)
        ins = op.inputs
        x = lambda k: self.names[ins[k]]
        const = lambda k: np.asarray(self.constants[ins[k]], dtype=np.float32)
        in_shape = g.tensors[ins[0]].shape

        if c == T.DEQUANTIZE:
            self.constants[op.outputs[0]] = np.asarray(self.constants[ins[0]], dtype=np.float32)
            return
        if op.custom_code == "Convolution2DTransposeBias":
            padding, stride_w, stride_h = np.frombuffer(op.custom_options, dtype="<i4")
            w = const(1)  # [Cout, kh, kw, Cin]
            if padding != 1 or w.shape[1:3] != (stride_h, stride_w):
                raise ValueError("Convolution2DTransposeBias: only SAME with kernel == stride")
            # ONNX ConvTranspose: [Cin, Cout, kh, kw]; kernel == stride overlaps nothing and
            # needs no padding.
            wn = self.constant(w.transpose(3, 0, 1, 2), "weights")
            bn = self.constant(const(2), "bias")
            self.node("ConvTranspose", [x(0), wn, bn], out,
                      kernel_shape=list(w.shape[1:3]), strides=[int(stride_h), int(stride_w)])
        elif c in (T.CONV_2D, T.DEPTHWISE_CONV_2D):
            w = const(1)
            if o.get("dilation_h", 1) != 1 or o.get("dilation_w", 1) != 1:
                raise ValueError("dilated convolutions are not supported")
            if c == T.CONV_2D:
                weights, group = w.transpose(0, 3, 1, 2), 1
            else:
                if o["depth_multiplier"] != 1:
                    raise ValueError("depth multiplier other than 1")
                weights, group = w.transpose(3, 0, 1, 2), in_shape[3]
            kh, kw = weights.shape[2:4]
            pads = self.spatial_pads(in_shape, kh, kw, o["stride_h"], o["stride_w"], o["padding"])
            conv = self.node("Conv", [x(0), self.constant(weights, "weights"),
                                      self.constant(const(2), "bias")],
                             out if o["activation"] == T.ACTIVATION_NONE else None,
                             kernel_shape=[kh, kw], strides=[o["stride_h"], o["stride_w"]],
                             pads=pads, group=group)
            self.activation(conv, o["activation"], out)
        elif c in (T.MAX_POOL_2D, T.AVERAGE_POOL_2D):
            kh, kw = o["filter_h"], o["filter_w"]
            final = out if o["activation"] == T.ACTIVATION_NONE else None
            if c == T.AVERAGE_POOL_2D and (kh, kw) == in_shape[1:3] and o["padding"] == T.PADDING_VALID:
                pool = self.node("GlobalAveragePool", [x(0)], final)
            else:
                pads = self.spatial_pads(in_shape, kh, kw, o["stride_h"], o["stride_w"],
                                         o["padding"])
                kind = "MaxPool" if c == T.MAX_POOL_2D else "AveragePool"
                extra = {} if c == T.MAX_POOL_2D else {"count_include_pad": 0}
                pool = self.node(kind, [x(0)], final, kernel_shape=[kh, kw],
                                 strides=[o["stride_h"], o["stride_w"]], pads=pads, **extra)
            self.activation(pool, o["activation"], out)
        elif c in (T.ADD, T.MUL):
            if any(i in self.constants for i in ins):
                raise ValueError("ADD/MUL with a constant operand is not supported")
            kind = "Add" if c == T.ADD else "Mul"
            final = out if o["activation"] == T.ACTIVATION_NONE else None
            self.activation(self.node(kind, [x(0), x(1)], final), o["activation"], out)
        elif c == T.PRELU:
            slope = const(1).reshape(-1)[:, None, None]  # [1,1,C] -> [C,1,1]
            self.node("PRelu", [x(0), self.constant(slope, "slope")], out)
        elif c == T.RELU:
            self.node("Relu", [x(0)], out)
        elif c == T.LOGISTIC:
            self.node("Sigmoid", [x(0)], out)
        elif c == T.HARD_SWISH:
            gate = self.node("HardSigmoid", [x(0)], alpha=1.0 / 6.0, beta=0.5)
            self.node("Mul", [x(0), gate], out)
        elif c == T.PAD:
            pads = np.asarray(self.constants[ins[1]]).reshape(4, 2)[list(NHWC_TO_NCHW)]
            self.node("Pad", [x(0), self.constant(np.concatenate([pads[:, 0], pads[:, 1]]),
                                                  "pads", np.int64)], out, mode="constant")
        elif c == T.RESHAPE:
            # TFLite reshapes NHWC data: go back to that order first.
            source = x(0)
            if len(in_shape) == 4:
                source = self.node("Transpose", [source], perm=[0, 2, 3, 1])
            shape = o.get("new_shape") or np.asarray(self.constants[ins[1]]).tolist()
            if len(g.tensors[op.outputs[0]].shape) == 4:
                raise ValueError("RESHAPE to four dimensions is not supported")
            self.node("Reshape", [source, self.constant(shape, "shape", np.int64)], out)
        elif c == T.CONCATENATION:
            axis = o["axis"]
            if len(in_shape) == 4:
                axis = NHWC_TO_NCHW.index(axis % 4)
            final = out if o["activation"] == T.ACTIVATION_NONE else None
            cat = self.node("Concat", [self.names[i] for i in ins], final, axis=axis)
            self.activation(cat, o["activation"], out)
        elif c == T.RESIZE_BILINEAR:
            if o["align_corners"] or not o["half_pixel"]:
                raise ValueError("RESIZE_BILINEAR: only half-pixel centres")
            size = np.asarray(self.constants[ins[1]])
            scales = [1.0, 1.0, size[0] / in_shape[1], size[1] / in_shape[2]]
            self.node("Resize", [x(0), self.constant([], "roi"), self.constant(scales, "scales")],
                      out, mode="linear", coordinate_transformation_mode="half_pixel")
        else:
            raise ValueError(f"operator {op.name} not supported")
        self.names[op.outputs[0]] = out


def convert(graph, *, model_name, input_scale=(1.0, 0.0), outputs):
    """The ONNX model of `graph` with one input "input" [1,3,H,W] (RGB 0..1) and the outputs
    given as (TFLite output position, ONNX name, ONNX shape or None to keep the shape).

    input_scale (a, b): the TFLite input is a * input + b (the detector expects -1..1)."""
    b = _Builder(graph)
    in_index = graph.inputs[0]
    _, h, w, ch = graph.tensors[in_index].shape
    source = "input"
    scale, shift = input_scale
    if (scale, shift) != (1.0, 0.0):
        source = b.node("Mul", [source, b.constant(np.float32(scale), "scale")])
        source = b.node("Add", [source, b.constant(np.float32(shift), "shift")])
    b.names[in_index] = source
    for op in graph.operators:
        b.convert(op)

    graph_outputs = []
    for position, name, shape in outputs:
        produced = b.names[graph.outputs[position]]
        tfl_shape = graph.tensors[graph.outputs[position]].shape
        if shape is None:
            # The output keeps its shape: the node that makes it gets the output's name.
            if any(produced in n.input for n in b.nodes):
                raise ValueError(f"output {name} is also used inside the graph")
            node = next(n for n in b.nodes if n.output[0] == produced)
            node.output[0] = name
            shape = [tfl_shape[i] for i in NHWC_TO_NCHW] if len(tfl_shape) == 4 else list(tfl_shape)
        else:
            b.node("Reshape", [produced, b.constant(shape, "shape", np.int64)], name)
        graph_outputs.append(helper.make_tensor_value_info(name, TensorProto.FLOAT, list(shape)))

    onnx_graph = helper.make_graph(
        b.nodes, model_name,
        [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, ch, h, w])],
        graph_outputs, b.initializers)
    model = helper.make_model(onnx_graph, producer_name="kivrano tools/convert-models",
                              opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 7
    onnx.checker.check_model(model)
    return model
