% vantolum as an Octave user calls it.
I2 = cat(3, diag([1 0]), diag([0 1]));
D3 = cat(3, diag([1 2 3]), diag([-1 0.5 2]));
check_bits('m = (1, 1)', vantolum(I2, [1 1]), 0.25);
check_bits('m = (2, 0)', vantolum(I2, [2 0]), 0.375);
check_bits('m = (2, 2)', vantolum(I2, [2; 2]), 0.140625);
check_bits('3 x 3 x 2, m = (2, 1)', vantolum(D3, [2 1]), 24.5);
check_bits('degrees rounded', vantolum(D3, [1.5 0.5]), 24.5);
check_bits('one matrix, m = 1: half the trace', vantolum([0.5 0.25; 0.25 -1], 1), -0.25);
check_bits('one matrix, m = 3', vantolum(1, 3), 0.3125);
check_bits('K = 0', vantolum(zeros(2, 2, 0), []), 1);
check_bits('all degrees 0', vantolum(D3, [0 0]), 1);
check_bits('4-d input', vantolum(cat(4, I2, 5 * ones(2, 2, 2)), [2 2]), 0.140625);
check_bits('mirrored diagonals give +0', vantolum(cat(3, diag([1 -1]), eye(2)), [1 1]), 0);
check_bits('lower triangle not read', vantolum(cat(3, [0.3 -0.1; 7 0.45], [0.8 0.2; -9 0.1]), [2 1]), ...
           vantolum(cat(3, [0.3 -0.1; -0.1 0.45], [0.8 0.2; 0.2 0.1]), [2 1]));
check_bits('complex input read as its real part', vantolum(D3 + 2i, [2 1]), 24.5);
check_nan('m shorter than K', vantolum(D3, 2), 1, 1);
check_nan('negative degree', vantolum(D3, [3 -1]), 1, 1);
check_nan('single A', vantolum(single(D3), [2 1]), 1, 1);
check_nan('lattice weight beyond 64 bits', vantolum(D3, [66 0]), 1, 1);
check_nan('m missing', vantolum(D3), 1, 1);
% Full symmetric matrices: near the exact coefficient 39/128 of this case
% (t_1^2 t_2 of det(I - t_1 A - t_2 B)^(-1/2), A = [1 1; 1 0]/2, B = [0 1; 1 1]/2).
y = vantolum(cat(3, [1 1; 1 0] / 2, [0 1; 1 1] / 2), [2 1]);
global failures
if ~(abs(y - 39 / 128) < 1e-14)
  failures = failures + 1;
  printf('FAIL full symmetric: %g\n', y);
end
finish_checks('vantolum');
