// compute.e in Go: an array of 10,000 integers swept with modular
// arithmetic, ten million calls of a small function with a value and a
// pointer parameter, and a string built from integers two million times,
// started again at 200 bytes and compared with the last one. Prints what
// compute.e prints.
package main

import (
	"fmt"
	"strconv"
)

func step(x int32, acc *int32) {
	*acc = (*acc*31 + x) % 1000003
}

func main() {
	var a [10000]int32
	for i := int32(0); i < 10000; i++ {
		a[i] = i * 7 % 10007
	}
	for p := int32(0); p < 100; p++ {
		for i := int32(0); i < 10000; i++ {
			a[i] = (a[i]*31 + a[(i+1)%10000] + p) % 1000003
		}
	}
	sum := int32(0)
	for i := 0; i < 10000; i++ {
		sum = (sum + a[i]) % 1000003
	}

	acc := int32(1)
	for i := int32(0); i < 10000000; i++ {
		step(i, &acc)
	}

	s, last := "", ""
	less, restarts := 0, 0
	for i := 0; i < 2000000; i++ {
		s += strconv.Itoa(i % 97)
		if len(s) < 200 {
			continue
		}
		if s < last {
			less++
		}
		last = s
		s = ""
		restarts++
	}
	fmt.Println(sum, acc, restarts, less, len(s), last)
}
